/*
 * Takes the size field first, then passes the payload by a capped read or a plain skip.
 */
#include "chunks/take_sub_chunk.h"

#include "core/stream.h"

namespace avimemo {

Status TakeSubChunk(CFile& file, bool wanted, uint32_t cap, ScratchBuffer& buffer, uint32_t* size,
                    uint32_t* chunkRemaining, uint32_t* riffRemaining) {
  Status st = ReadSubChunkSize(file, size, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  if (wanted) return ReadPayloadPrefix(file, *size, cap, buffer, chunkRemaining, riffRemaining);
  st = SkipBytes(file, *size, riffRemaining);
  // SkipBytes is handed only the RIFF counter, so the chunk's own is debited here, once the skip
  // has succeeded.
  if (st == ST_OK) *chunkRemaining -= *size;
  return st;
}

}  // namespace avimemo
