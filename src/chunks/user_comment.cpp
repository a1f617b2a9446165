#include "chunks/user_comment.h"

#include "chunks/char_code.h"
#include "chunks/take_sub_chunk.h"
#include "core/host_copy.h"

namespace avimemo {
namespace {

constexpr uint32_t kPrefixSize = 8;  // the character-code name

}  // namespace

Status ReadUserComment(CFile& file, int32_t index, const ChunkRequest* requests,
                       uint32_t* chunkRemaining, uint32_t* riffRemaining,
                       uint32_t* pendingRequests) {
  ScratchBuffer payload;
  uint32_t n = 0;
  Status st = TakeSubChunk(file, index != -1, kPrefixSize + kUserCommentCap, payload, &n,
                           chunkRemaining, riffRemaining);
  if (st != ST_OK || index == -1) return st;

  const UserCommentTarget* target =
      static_cast<const UserCommentTarget*>(requests[index].target);
  // A payload too short for the whole prefix names no character code and
  // carries no text; the comment still counts as found.
  static const uint8_t kNoPrefix[kPrefixSize] = {0, 0, 0, 0, 0, 0, 0, 0};
  *target->charCode = IdentifyCharCode(n >= kPrefixSize ? payload.data() : kNoPrefix);
  if (n > kPrefixSize)
    CopyToHost(target->text, kUserCommentCap, payload.data() + kPrefixSize, n - kPrefixSize);
  --*pendingRequests;
  return ST_OK;
}

}  // namespace avimemo
