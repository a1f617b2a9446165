#include "facts/info_text.h"

#include <cstdint>

namespace avimemo {

namespace {

// Code points of 0x80 to 0x9F in Windows-1252; the undefined five keep
// their own value.
const uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void Append(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The length of the UTF-8 sequence at s[i]: 0 when it is invalid (overlong,
// a surrogate, past U+10FFFF, a stray continuation byte), -1 when the text
// ends inside it.
int Sequence(std::string_view s, size_t i) {
  const uint8_t b = static_cast<uint8_t>(s[i]);
  if (b < 0x80) return 1;
  int n;
  uint32_t min;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, min = 0x10000;
  } else {
    return 0;
  }
  uint32_t cp = b & (0x3F >> (n - 1));
  for (int k = 1; k < n; ++k) {
    if (i + k >= s.size()) return -1;
    const uint8_t c = static_cast<uint8_t>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// The length of the valid UTF-8 the text holds, whole: s.size() when all of
// it is, the start of a sequence the end cuts short when only that is
// missing, npos when it is no UTF-8.
size_t ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const int n = Sequence(s, i);
    if (n == 0) return std::string_view::npos;
    if (n < 0) return i;
    i += static_cast<size_t>(n);
  }
  return s.size();
}

}  // namespace

std::string InfoTextToUtf8(std::string_view bytes, bool cut) {
  while (!bytes.empty() && bytes.back() == '\0') bytes.remove_suffix(1);
  const size_t valid = ValidUtf8(bytes);
  if (valid == bytes.size() || (cut && valid != std::string_view::npos))
    return std::string(bytes.substr(0, valid));
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    const uint8_t b = static_cast<uint8_t>(ch);
    Append(out, b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : b);
  }
  return out;
}

}  // namespace avimemo
