// Texts as the camera stores them, decoded to UTF-8 for people and scripts.
#pragma once

#include <cstdint>
#include <string>

namespace avimemo {

struct DecodedText {
  std::string text;       // UTF-8; undecodable bytes are U+FFFD
  std::string byteOrder;  // for UNICODE texts: how the byte order was chosen
};

// bytes: the text in the character code charCode names (AVIMEMO_CC_*).
// UNICODE is UCS-2 (surrogate pairs are honoured): a leading byte-order mark
// chooses the byte order and is dropped; without one the text is read
// big-endian, like every other number of the camera's private area.  Unknown
// codes are read as ASCII.  NUL characters at the end are the padding of a
// fixed-size field and are dropped unless keepTrailingNuls (the bytes, shown
// with --raw, keep them).
DecodedText DecodeCameraText(const std::string& bytes, int16_t charCode,
                             bool keepTrailingNuls = false);

// A text that names no character code (the date, the artist, INFO texts):
// UTF-8 when it is valid UTF-8, else Windows-1252 (facts/info_text.h).
// Trailing NULs dropped as above.
std::string DecodeUntaggedText(const std::string& bytes);

// "ASCII", "JIS", "UNICODE", "S-JIS", "8859-1" or "other".
const char* CharCodeName(int16_t charCode);

// The bytes before the trailing NULs.
std::string WithoutTrailingNuls(const std::string& bytes);

}  // namespace avimemo
