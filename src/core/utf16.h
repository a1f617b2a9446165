// UTF-16 to UTF-8, for opening a wide path where the system takes bytes
// (POSIX only; Windows takes the UTF-16 path itself).
#pragma once

#include <cstdint>

namespace avimemo {

// The UTF-8 form of the NUL-terminated UTF-16 text, NUL-terminated, in memory
// from std::malloc that the caller frees; nullptr when the text holds a
// surrogate without its partner (no UTF-8 form exists) or memory is short.
char* Utf16ToUtf8(const uint16_t* text);

}  // namespace avimemo
