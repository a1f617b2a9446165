// The user-comment sub-chunk "ucmt": an 8-byte character-code prefix, then the text.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace avimemo {

constexpr uint32_t kUserCommentCap = 256;

struct UserCommentTarget {
  int16_t* charCode;  // receives the character code
  uint8_t* text;      // receives at most 256 text bytes, no NUL added
};

Status ReadUserComment(CFile& file, int32_t index, const ChunkRequest* requests,
                       uint32_t* chunkRemaining, uint32_t* riffRemaining,
                       uint32_t* pendingRequests);

}  // namespace avimemo
