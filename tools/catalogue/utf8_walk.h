// UTF-8 code points in and out, for the JSON reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace avimemo_catalogue {

inline constexpr uint32_t kReplacement = 0xFFFD;

// The code point at text[pos], advancing pos past it.  A byte that starts no
// valid sequence (overlong, a surrogate, past U+10FFFF, cut short) is
// U+FFFD and one byte long.
uint32_t NextCodePoint(std::string_view text, size_t& pos);

// cp in UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, uint32_t cp);

}  // namespace avimemo_catalogue
