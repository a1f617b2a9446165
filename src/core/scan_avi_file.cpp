// The shipped ScanAviFile: each walk on a file object of its own.
#include "core/walker.h"

namespace avimemo {

Status ScanAviFile(const char* path, const ChunkRequest* requests, uint32_t count) {
  CFile file;
  return ScanAviFileWith(file, path, requests, count);
}

}  // namespace avimemo
