#include "chunks/user_comment.h"

#include "chunks/char_code.h"
#include "chunks/take_sub_chunk.h"
#include "core/host_copy.h"

namespace avimemo {
namespace {

constexpr uint32_t kPrefixSize = 8;  // the character-code name

}  // namespace

Status ReadUserComment(Cursor& cursor, const UserCommentTarget* target,
                       uint32_t* pendingRequests) {
  ScratchBuffer payload;
  uint32_t n = 0;
  Status st = TakeSubChunk(cursor, target != nullptr, kPrefixSize + kUserCommentCap, payload, &n);
  if (st != ST_OK || target == nullptr) return st;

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
