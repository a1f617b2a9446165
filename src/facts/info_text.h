// An INFO text in UTF-8.  The list says nothing of its encoding: a text that
// is valid UTF-8 is taken as UTF-8, any other as Windows-1252, the code page
// of the editors that wrote most of them (0x93 and 0x94 are curly quotes,
// 0x80 the euro sign).  The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the code points of the same value,
// as Windows' own conversion makes them, so that no byte is lost.
#pragma once

#include <string>
#include <string_view>

namespace avimemo {

// bytes: the text as stored, trailing NULs and all, which are dropped.  cut:
// the text was cut short of its declared size (InfoTag::cut), where a UTF-8
// character that the cut split is dropped rather than turning the whole text
// into Windows-1252.
std::string InfoTextToUtf8(std::string_view bytes, bool cut);

}  // namespace avimemo
