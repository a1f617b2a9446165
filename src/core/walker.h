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

// Where a walk met the memo sub-chunk, with its counters there, kept for the
// walks after it on the same file: they start there instead of passing over
// every chunk before it once more.  That is what the pass would have done
// when the walk's one request is a memo request, as it then serves nothing
// and depends on nothing before the memo sub-chunk; the sub-chunks before it
// are not handed to their readers again.
struct MemoChunkEntry {
  bool known = false;
  uint32_t riffAtOpen = 0;  // riffRemaining after the RIFF header: the same file
  uint64_t length = 0;      // and the same length
  uint64_t position = 0;    // the file position of the sub-chunk's size field
  uint8_t tag[5] = {0, 0, 0, 0, 0};  // its sub-tag
  uint32_t riffRemaining = 0;
  uint32_t privateRemaining = 0;  // what is left of the private area there
  uint32_t privatePending = 0;
  uint32_t pendingRequests = 0;
  bool oddJunk = false;  // the "JUNK" chunk around it has an odd size
};

// What a walk is given besides its requests.
struct WalkOptions {
  const ChunkReaders* readers = nullptr;  // required
  void* context = nullptr;                // handed to every private sub-chunk reader
  // Optional: filled by the first walk that meets the memo sub-chunk, used
  // by the later ones; only for a request list of one memo request.
  MemoChunkEntry* memoEntry = nullptr;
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
