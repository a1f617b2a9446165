// The 8-byte prefix that names the character code of a camera text.
#pragma once

#include <cstdint>

namespace avimemo {

constexpr int16_t CC_OTHER = 0;
constexpr int16_t CC_ASCII = 1;
constexpr int16_t CC_JIS = 2;
constexpr int16_t CC_UNICODE = 3;
constexpr int16_t CC_SJIS = 4;
constexpr int16_t CC_8859_1 = 5;

// Matches all 8 bytes, NULs included, case-sensitive; CC_OTHER otherwise.
int16_t IdentifyCharCode(const uint8_t* prefix);

}  // namespace avimemo
