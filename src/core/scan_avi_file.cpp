// The shipped ScanAviFile: each walk on a file object of its own.
#include "core/walker.h"

namespace avimemo {

Status ScanAviFile(const MoviePath& path, const ChunkRequest* requests, uint32_t count,
                   const WalkOptions& options) {
  CFile file;
  return ScanAviFileWith(file, path, requests, count, options);
}

}  // namespace avimemo
