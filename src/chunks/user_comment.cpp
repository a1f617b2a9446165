#include "chunks/user_comment.h"

#include "api/host_copy.h"
#include "chunks/char_code.h"
#include "chunks/payload.h"
#include "core/byte_order.h"
#include "core/stream.h"

namespace avimemo {

Status ReadUserComment(CFile& file, int32_t index, const ChunkRequest* requests,
                       uint32_t* chunkRemaining, uint32_t* riffRemaining,
                       uint32_t* pendingRequests) {
  uint8_t field[5];
  Status st = ReadField4(file, field, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  uint32_t n = ReadLE32(field);
  if (index == -1) {
    st = SkipBytes(file, n, riffRemaining);
    if (st == ST_OK) *chunkRemaining -= n;
    return st;
  }

  ScratchBuffer payload;
  st = ReadPayload(file, n, payload, chunkRemaining, riffRemaining);
  if (st != ST_OK) return st;

  const UserCommentTarget* target =
      static_cast<const UserCommentTarget*>(requests[index].target);
  // A payload too short for the whole prefix names no character code and
  // carries no text; the comment still counts as found.
  static const uint8_t kNoPrefix[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  *target->charCode = IdentifyCharCode(n >= 8 ? payload.data() : kNoPrefix);
  if (n > 8) CopyToHost(target->text, kUserCommentCap, payload.data() + 8, n - 8);
  --*pendingRequests;
  return ST_OK;
}

}  // namespace avimemo
