// The platform's character conversion: bytes in one character set to UTF-8.
// POSIX builds use iconv (codec_iconv.cpp), Windows builds the Win32
// conversion functions (codec_win32.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace avimemo {

enum class Codec { Ascii, Latin1, ShiftJis, Utf16Be, Utf16Le };

// Appends the UTF-8 form of data to out.  Every byte (two bytes for UTF-16)
// that does not decode becomes U+FFFD; the text after it is still decoded.
void DecodeBytes(Codec codec, const uint8_t* data, size_t n, std::string& out);

// A thread's converters are made at their first use, and making one may open
// a file (one at a time, closed again).  This makes every converter of the
// calling thread now, for a thread that will decode while the other file
// handles may all be taken.
constexpr unsigned kConverterHandles = 1;
void MakeConverters();

}  // namespace avimemo

namespace avimemo {

// A path of the tool's as UTF-8 for display: POSIX paths are bytes, of
// which those that do not decode become U+FFFD.  On Windows the paths are
// UTF-8 (the folder scan gives them so); one that is no UTF-8, as an ANSI
// command line gives it, is read in the ANSI code page.
std::string PathToUtf8(const std::string& nativePath);

}  // namespace avimemo
