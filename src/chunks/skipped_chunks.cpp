#include "chunks/skipped_chunks.h"

#include "core/byte_order.h"
#include "core/stream.h"

namespace avimemo {
namespace {

Status SkipSized(CFile& file, bool roundUpToEven, uint32_t* chunkRemaining,
                 uint32_t* riffRemaining) {
  uint8_t field[5];
  Status st = ReadField4(file, field, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  uint32_t m = ReadLE32(field);
  if (roundUpToEven && (m & 1u) != 0) ++m;  // 0xFFFFFFFF becomes 0: nothing to pass over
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
