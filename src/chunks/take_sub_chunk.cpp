#include "chunks/take_sub_chunk.h"

#include "core/byte_order.h"
#include "core/stream.h"

namespace avimemo {

Status TakeSubChunk(CFile& file, bool wanted, ScratchBuffer& buffer, uint32_t* size,
                    uint32_t* chunkRemaining, uint32_t* riffRemaining) {
  uint8_t field[5];
  Status st = ReadField4(file, field, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  *size = ReadLE32(field);
  if (wanted) return ReadPayload(file, *size, buffer, chunkRemaining, riffRemaining);
  st = SkipBytes(file, *size, riffRemaining);
  if (st == ST_OK) *chunkRemaining -= *size;
  return st;
}

}  // namespace avimemo
