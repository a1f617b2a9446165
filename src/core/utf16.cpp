/*
 * Converts in two passes over the text: the first validates surrogate pairs and adds up the UTF-8
 * length, the second encodes into one block of exactly that size plus a NUL. Bad input is thus
 * found before anything is allocated.
 */
#if !defined(_WIN32)

#include "core/utf16.h"

#include <cstddef>
#include <cstdlib>

namespace avimemo {
namespace {

bool IsHigh(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The code point at text[*i], moving *i past it; false for a lone surrogate.
bool Next(const uint16_t* text, size_t* i, uint32_t* cp) {
  uint32_t u = text[(*i)++];
  if (IsLow(u)) return false;
  if (IsHigh(u)) {
    // A high surrogate at the very end meets the terminating NUL here, which is no low surrogate,
    // so the index never passes the terminator.
    uint32_t v = text[*i];
    if (!IsLow(v)) return false;
    ++*i;
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    u = 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00);
  }
  *cp = u;
  return true;
}

size_t Utf8Length(uint32_t cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

}  // namespace

char* Utf16ToUtf8(const uint16_t* text) {
  size_t bytes = 0;
  uint32_t cp = 0;
  for (size_t i = 0; text[i] != 0;) {
    if (!Next(text, &i, &cp)) return nullptr;
    bytes += Utf8Length(cp);
  }
  char* out = static_cast<char*>(std::malloc(bytes + 1));
  if (out == nullptr) return nullptr;
  size_t o = 0;
  for (size_t i = 0; text[i] != 0;) {
    Next(text, &i, &cp);
    const size_t n = Utf8Length(cp);
    if (n == 1) {
      out[o++] = static_cast<char>(cp);
      continue;
    }
    static const unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
    // Filled from the last byte back, six bits at a time: 0x20AC gives AC, then 82, and the 2 left
    // over joins the lead as E2.
    for (size_t k = n - 1; k > 0; --k) {
      out[o + k] = static_cast<char>(0x80 | (cp & 0x3F));
      cp >>= 6;
    }
    out[o] = static_cast<char>(kLead[n] | cp);
    o += n;
  }
  out[o] = '\0';
  return out;
}

}  // namespace avimemo

#endif  // !_WIN32
