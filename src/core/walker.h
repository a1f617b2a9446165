// ScanAviFile: the one road by which the library reads a movie.  It opens the
// file, verifies "RIFF" and "AVI ", passes once over the top-level chunks and
// hands each chunk that a pending request can be answered from to its reader.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/movie_path.h"
#include "core/reader.h"
#include "core/request.h"
#include "core/status.h"

namespace avimemo {

// Where a walk stood when it was about to hand a private sub-chunk to its
// reader: its tag read, at its size field, with the walk's counters.
struct WalkPoint {
  uint64_t position = 0;  // the file position of the sub-chunk's size field
  uint8_t tag[5] = {0, 0, 0, 0, 0};
  uint32_t riffRemaining = 0;
  uint32_t areaRemaining = 0;  // what is left of the private area there
  uint32_t privatePending = 0;
  uint32_t pendingRequests = 0;
  bool oddJunk = false;  // the "JUNK" chunk around it has an odd size
};

// A hook through which the walks of one call on one file can go straight to
// where an earlier walk stood, instead of passing over everything before it
// once more.  That is what the pass would have done only when nothing
// before that point serves a request of the walk's, which the one who hands
// the hook to a walk answers for (a barcode chain's walks each want one memo
// item alone).
class WalkResumption {
 public:
  // After the header: riffRemaining and the file's length say which file
  // this is.  Returns true, with *point, when the walk goes on from there.
  virtual bool ResumeAt(uint32_t riffRemaining, uint64_t length, WalkPoint* point) = 0;
  // Before the walk hands a private sub-chunk to its reader.
  virtual void AtSubChunk(const SubChunkReader& reader, const WalkPoint& point) = 0;

 protected:
  ~WalkResumption() = default;
};

// What a walk is given besides its requests.
struct WalkOptions {
  const ChunkReaders* readers = nullptr;  // required
  void* context = nullptr;                // handed to every private sub-chunk reader
  WalkResumption* resumption = nullptr;   // optional
};

// A walk over a file object of its own.  Test builds link their own
// ScanAviFile, which can hand the walk a file that the test watches.
Status ScanAviFile(const MoviePath& path, const ChunkRequest* requests, uint32_t count,
                   const WalkOptions& options);

// The same walk over a file object that the caller provides (not yet open).
// The file is closed when this returns.
Status ScanAviFileWith(CFile& file, const MoviePath& path, const ChunkRequest* requests,
                       uint32_t count, const WalkOptions& options);

}  // namespace avimemo
