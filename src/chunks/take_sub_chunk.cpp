/*
 * Reads the size first, because both the bounded read and the skip need it to consume the payload.
 */
#include "chunks/take_sub_chunk.h"

namespace avimemo {

Status TakeSubChunk(Cursor& cursor, bool wanted, uint32_t cap, ScratchBuffer& buffer,
                    uint32_t* size) {
  Status st = cursor.ReadSubChunkSize(size);
  if (st != ST_OK) return st;
  if (wanted) return cursor.ReadPayloadPrefix(*size, cap, buffer);
  return cursor.Skip(*size);
}

}  // namespace avimemo
