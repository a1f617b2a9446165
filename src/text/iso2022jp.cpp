#include "text/iso2022jp.h"

#include <cstdint>

#include "text/codec.h"
#include "text/utf8.h"

namespace avimemo {

namespace {

enum class Mode { Ascii, Roman, Kanji, Kana };

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kShiftOut = 0x0E;  // into half-width katakana
constexpr uint8_t kShiftIn = 0x0F;   // back

bool IsJisByte(uint8_t b) { return b >= 0x21 && b <= 0x7E; }

// Row/cell of JIS X 0208 to the Shift_JIS pair of the same character.
void JisToShiftJis(uint8_t j1, uint8_t j2, uint8_t out[2]) {
  unsigned s1 = ((j1 - 0x21u) >> 1) + 0x81u;
  if (s1 > 0x9F) s1 += 0x40;
  unsigned s2;
  if (j1 & 1)
    s2 = j2 + 0x1Fu + (j2 >= 0x60 ? 1u : 0u);
  else
    s2 = j2 + 0x7Eu;
  out[0] = static_cast<uint8_t>(s1);
  out[1] = static_cast<uint8_t>(s2);
}

// A pair the character set has no character for is one U+FFFD: the
// platform's conversion would replace only its first byte and read the
// second as a character of its own, one the text never held.
void AppendKanji(uint8_t j1, uint8_t j2, std::string& out) {
  uint8_t sjis[2];
  JisToShiftJis(j1, j2, sjis);
  std::string one;
  DecodeBytes(Codec::ShiftJis, sjis, 2, one);
  size_t pos = 0;
  if (!one.empty() && NextCodePoint(one, pos) != kReplacementChar && pos == one.size())
    out += one;
  else
    AppendCodePoint(out, kReplacementChar);
}

void AppendKana(uint8_t jis, std::string& out) {
  const uint8_t sjis = static_cast<uint8_t>(jis + 0x80);  // A1-DF in Shift_JIS
  DecodeBytes(Codec::ShiftJis, &sjis, 1, out);
}

// Length of the escape sequence at p (0 when unknown) and the mode it selects.
size_t ReadEscape(const uint8_t* p, size_t left, Mode& mode) {
  if (left >= 3 && p[1] == '(' && (p[2] == 'B' || p[2] == 'J' || p[2] == 'I')) {
    mode = p[2] == 'B' ? Mode::Ascii : p[2] == 'J' ? Mode::Roman : Mode::Kana;
    return 3;
  }
  if (left >= 3 && p[1] == '$' && (p[2] == '@' || p[2] == 'B')) {
    mode = Mode::Kanji;
    return 3;
  }
  // JIS X 0208-1990 is announced as ESC & @ followed by ESC $ B.
  if (left >= 6 && p[1] == '&' && p[2] == '@' && p[3] == kEsc && p[4] == '$' && p[5] == 'B') {
    mode = Mode::Kanji;
    return 6;
  }
  return 0;
}

}  // namespace

std::string DecodeIso2022Jp(const std::string& bytes) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t n = bytes.size();
  std::string out;
  Mode mode = Mode::Ascii;
  Mode beforeShiftOut = Mode::Ascii;
  size_t k = 0;
  while (k < n) {
    const uint8_t b = p[k];
    if (b == kEsc) {
      size_t len = ReadEscape(p + k, n - k, mode);
      if (len == 0) {
        AppendCodePoint(out, kReplacementChar);
        ++k;
      } else {
        k += len;
      }
      continue;
    }
    if (b == kShiftOut) {
      if (mode != Mode::Kana) beforeShiftOut = mode;
      mode = Mode::Kana;
      ++k;
      continue;
    }
    if (b == kShiftIn) {
      if (mode == Mode::Kana) mode = beforeShiftOut;
      ++k;
      continue;
    }
    if (b >= 0xA1 && b <= 0xDF) {  // 8-bit katakana
      AppendKana(static_cast<uint8_t>(b - 0x80), out);
      ++k;
      continue;
    }
    if (b >= 0x80) {
      AppendCodePoint(out, kReplacementChar);
      ++k;
      continue;
    }
    if (!IsJisByte(b)) {  // controls and the blank read the same in every mode
      out += static_cast<char>(b);
      ++k;
      continue;
    }
    switch (mode) {
      case Mode::Ascii:
        out += static_cast<char>(b);
        ++k;
        break;
      case Mode::Roman:
        // JIS-Roman differs from ASCII in two places: yen sign and overline.
        AppendCodePoint(out, b == 0x5C ? 0xA5 : b == 0x7E ? 0x203E : b);
        ++k;
        break;
      case Mode::Kana:
        if (b <= 0x5F)
          AppendKana(b, out);
        else
          AppendCodePoint(out, kReplacementChar);
        ++k;
        break;
      case Mode::Kanji:
        if (k + 1 < n && IsJisByte(p[k + 1])) {
          AppendKanji(b, p[k + 1], out);
          k += 2;
        } else {
          AppendCodePoint(out, kReplacementChar);
          ++k;
        }
        break;
    }
  }
  return out;
}

}  // namespace avimemo
