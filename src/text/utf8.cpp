/*
 * Converts between bytes and code points, with NextCodePoint as the one strict decoder and
 * AppendCodePoint as the encoder. Checking and repairing first skip the leading ASCII through
 * AsciiPrefix, then leave the verdict on the remaining bytes to the decoder. No state is kept
 * between calls; the position travels in the caller's pos.
 */
#include "text/utf8.h"

#include <cstring>

namespace avimemo {

// Does not check cp: a surrogate would be encoded as three bytes that NextCodePoint refuses.
void AppendCodePoint(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// pos must be below n, since the first byte is read unchecked.
uint32_t NextCodePoint(const char* bytes, size_t n, size_t& pos) {
  const size_t left = n - pos;
  const uint8_t b0 = static_cast<uint8_t>(bytes[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t need;
  uint32_t cp;
  uint32_t minimum;
  // C0 and C1 could only begin overlong forms, so they fall to the last branch with stray
  // continuation bytes and F5-FF.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F, minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F, minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  // need excludes the lead byte: E2 82 at the end has need 2 and left 2, so it is cut.
  if (need >= left) {
    ++pos;
    return kReplacementChar;
  }
  for (size_t k = 1; k <= need; ++k) {
    const uint8_t b = static_cast<uint8_t>(bytes[pos + k]);
    if ((b & 0xC0) != 0x80) {
      // Stepping over the lead alone lets the next byte be read afresh: E2 41 gives U+FFFD, then
      // 'A'.
      ++pos;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if (cp < minimum || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++pos;
    return kReplacementChar;
  }
  pos += need + 1;
  return cp;
}

namespace {

// The length of the ASCII the text begins with, passed over a word at a
// time: most texts, and most paths, are ASCII throughout.
size_t AsciiPrefix(const std::string& bytes) {
  const size_t n = bytes.size();
  size_t pos = 0;
  while (n - pos >= 8) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + pos, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
    pos += 8;
  }
  while (pos < n && static_cast<uint8_t>(bytes[pos]) < 0x80) ++pos;
  return pos;
}

}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  size_t pos = AsciiPrefix(bytes);
  while (pos < bytes.size()) {
    const size_t start = pos;
    // A genuine U+FFFD in the text decodes to the same value as an error, so its three bytes tell
    // them apart.
    if (NextCodePoint(bytes, pos) == kReplacementChar &&
        bytes.compare(start, 3, "\xEF\xBF\xBD") != 0) {
      return false;
    }
  }
  return true;
}

std::string RepairUtf8(const std::string& bytes) {
  if (AsciiPrefix(bytes) == bytes.size()) return bytes;
  return MapCodePoints(bytes, [](uint32_t cp, std::string& out) { AppendCodePoint(out, cp); });
}

std::string Latin1ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The unsigned loop variable keeps E9 at 0xE9, written as C3 A9; a signed char would be
  // sign-extended.
  for (unsigned char c : bytes) AppendCodePoint(out, c);
  return out;
}

std::string HexBytes(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 0x0F];
  }
  return out;
}

}  // namespace avimemo
