// The user-comment sub-chunk "ucmt": an 8-byte character-code prefix, then the text.
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

constexpr uint32_t kUserCommentCap = 256;

struct UserCommentTarget {
  int16_t* charCode;  // receives the character code
  uint8_t* text;      // receives at most 256 text bytes, no NUL added
};

// A null target passes over the sub-chunk.
Status ReadUserComment(Cursor& cursor, const UserCommentTarget* target,
                       uint32_t* pendingRequests);

}  // namespace avimemo
