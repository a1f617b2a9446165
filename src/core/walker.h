// ScanAviFile: the one road by which the library reads a movie.  It opens the
// file, verifies "RIFF" and "AVI ", passes once over the top-level chunks and
// hands each chunk that a pending request can be answered from to its reader.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/movie_path.h"
#include "core/request.h"
#include "core/status.h"

namespace avimemo {

Status ScanAviFile(const MoviePath& path, const ChunkRequest* requests, uint32_t count);

// The same walk over a file object that the caller provides (not yet open).
// The file is closed when this returns.
Status ScanAviFileWith(CFile& file, const MoviePath& path, const ChunkRequest* requests,
                       uint32_t count);

// Test seam, per thread: when set, ScanAviFile asks it for the file object of
// each walk instead of using one of its own.  Pass nullptr to clear.
using WalkFileHook = CFile* (*)(void* context);
void SetWalkFileHook(WalkFileHook hook, void* context);

}  // namespace avimemo
