// How the walks of one reading reach the movie.
#pragma once

#include <cstdint>

#include "core/walker.h"

namespace avimemo {

// The exports name a movie by its path, and each of their walks opens a file
// object of its own.  A caller that keeps a file object of its own for the
// movie (the tool reads each movie through one open and a buffer) names it
// here: every walk of the reading then opens that object by the same path,
// as the walker opens any file, and the object decides what such an open
// costs.  The walker keeps opening and closing the file it is handed because
// it and every reader close the file the moment a read fails.
struct MovieSource {
  MoviePath path;
  CFile* file = nullptr;  // null: each walk on a file object of its own
};

// One walk of the reading: ScanAviFile on the path, or ScanAviFileWith on
// the source's file.
Status WalkMovie(const MovieSource& source, const ChunkRequest* requests, uint32_t count,
                 const WalkOptions& options);

}  // namespace avimemo
