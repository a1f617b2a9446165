/*
 * Reads one payload into a buffer allocated for it, debiting chunkRemaining only after the whole
 * read has succeeded.
 */
#include "chunks/payload.h"

#include "core/stream.h"

namespace avimemo {

Status ReadPayload(CFile& file, uint32_t n, ScratchBuffer& buffer, uint32_t* chunkRemaining,
                   uint32_t* riffRemaining) {
  Status st = CheckPayload(file, n);
  if (st != ST_OK) return st;
  // The extra byte takes the NUL that ReadExact adds.
  if (!buffer.Allocate(static_cast<size_t>(n) + 1)) {
    file.Close();
    return ST_ALLOC_FAILED;
  }
  st = ReadExact(file, buffer.data(), n, riffRemaining);
  if (st != ST_OK) {
    buffer.Release();
    return st;
  }
  *chunkRemaining -= n;
  return ST_OK;
}

}  // namespace avimemo
