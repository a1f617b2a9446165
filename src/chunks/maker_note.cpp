#include "chunks/maker_note.h"

#include "api/host_copy.h"
#include "chunks/payload.h"
#include "core/byte_order.h"
#include "core/stream.h"

namespace avimemo {

Status ReadMakerNote(CFile& file, int32_t index, const ChunkRequest* requests,
                     uint32_t* chunkRemaining, uint32_t* riffRemaining,
                     uint32_t* pendingRequests) {
  uint8_t field[5];
  Status st = ReadField4(file, field, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  uint32_t size = ReadLE32(field);
  if (index == -1) {
    st = SkipBytes(file, size, riffRemaining);
    if (st == ST_OK) *chunkRemaining -= size;
    return st;
  }

  ScratchBuffer payload;
  st = ReadPayload(file, size, payload, chunkRemaining, riffRemaining);
  if (st != ST_OK) return st;
  CopyToHost(requests[index].target, kMakerNoteCap, payload.data(), size);
  --*pendingRequests;
  return ST_OK;
}

}  // namespace avimemo
