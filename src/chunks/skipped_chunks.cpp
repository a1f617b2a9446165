/*
 * Passes over a sub-chunk by its declared size; both entry points share SkipSized and differ only
 * in whether an odd size is rounded up.
 */
#include "chunks/skipped_chunks.h"

#include "core/stream.h"

namespace avimemo {
namespace {

Status SkipSized(CFile& file, bool roundUpToEven, uint32_t* chunkRemaining,
                 uint32_t* riffRemaining) {
  uint32_t m = 0;
  Status st = ReadSubChunkSize(file, &m, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  // The pad byte counts as payload here: a size of 5 passes over 6 bytes, and chunkRemaining is
  // debited by the same 6.
  if (roundUpToEven && (m & 1u) != 0) ++m;
  st = SkipBytes(file, m, riffRemaining);
  if (st == ST_OK) *chunkRemaining -= m;
  return st;
}

}  // namespace

Status SkipPrivateChunk(CFile& file, int32_t /*index*/, const ChunkRequest* /*requests*/,
                        uint32_t* chunkRemaining, uint32_t* riffRemaining,
                        uint32_t* /*pendingRequests*/) {
  return SkipSized(file, false, chunkRemaining, riffRemaining);
}

Status SkipEvenSizedChunk(CFile& file, uint32_t* chunkRemaining, uint32_t* riffRemaining) {
  return SkipSized(file, true, chunkRemaining, riffRemaining);
}

}  // namespace avimemo
