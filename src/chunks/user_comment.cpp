#include "chunks/user_comment.h"

#include "chunks/char_code.h"
#include "chunks/take_sub_chunk.h"
#include "core/host_copy.h"

namespace avimemo {

Status ReadUserComment(CFile& file, int32_t index, const ChunkRequest* requests,
                       uint32_t* chunkRemaining, uint32_t* riffRemaining,
                       uint32_t* pendingRequests) {
  ScratchBuffer payload;
  uint32_t n = 0;
  Status st = TakeSubChunk(file, index != -1, payload, &n, chunkRemaining, riffRemaining);
  if (st != ST_OK || index == -1) return st;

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
