// JIS (ISO-2022-JP) text to UTF-8.
#pragma once

#include <string>

namespace avimemo {

// The escape sequences are followed here and each two-byte character is
// handed to the platform's Shift_JIS conversion, so that a damaged sequence
// costs one character and not the rest of the text, and so that POSIX and
// Windows builds (whose code page 50220 is not everywhere) agree.  ASCII and
// JIS-Roman (ESC ( B / ESC ( J), JIS X 0208 (ESC $ @ / ESC $ B) and
// half-width katakana (ESC ( I, SO/SI, or 8-bit bytes A1-DF) are known;
// anything else becomes U+FFFD.
std::string DecodeIso2022Jp(const std::string& bytes);

}  // namespace avimemo
