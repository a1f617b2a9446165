/*
 * Fills a requested note from one sub-chunk and counts that request as served.
 */
#include "chunks/maker_note.h"

#include "chunks/take_sub_chunk.h"
#include "core/host_copy.h"

namespace avimemo {

Status ReadMakerNote(Cursor& cursor, uint8_t* target, uint32_t* pendingRequests) {
  ScratchBuffer payload;
  uint32_t size = 0;
  Status st = TakeSubChunk(cursor, target != nullptr, kMakerNoteCap, payload, &size);
  if (st != ST_OK || target == nullptr) return st;
  // size is the declared size; payload holds at most kMakerNoteCap bytes of it.
  CopyToHost(target, kMakerNoteCap, payload.data(), size);
  --*pendingRequests;
  return ST_OK;
}

}  // namespace avimemo
