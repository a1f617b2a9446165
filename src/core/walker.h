// ScanAviFile: the one road by which the library reads a movie.  It opens the
// file, verifies "RIFF" and "AVI ", passes once over the top-level chunks and
// hands each chunk that a pending request can be answered from to its reader.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/reader.h"
#include "core/request.h"
#include "core/status.h"

namespace avimemo {

// What a walk is given besides its requests.
struct WalkOptions {
  const ChunkReaders* readers = nullptr;  // required
  void* context = nullptr;                // handed to every private sub-chunk reader
};

// A walk over a file object of its own.  Test builds link their own
// ScanAviFile, which can hand the walk a file that the test watches.
Status ScanAviFile(const char* path, const ChunkRequest* requests, uint32_t count,
                   const WalkOptions& options);

// The same walk over a file object that the caller provides (not yet open).
// The file is closed when this returns.
Status ScanAviFileWith(CFile& file, const char* path, const ChunkRequest* requests,
                       uint32_t count, const WalkOptions& options);

}  // namespace avimemo
