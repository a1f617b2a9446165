// JIS (ISO-2022-JP) text to UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "text/iso2022jp.h"

namespace avimemo {
namespace {

// The characters below in UTF-8.
const std::string kA = "\xE4\xBA\x9C";             // U+4E9C, JIS 30 21
const std::string kHiraganaA = "\xE3\x81\x82";     // U+3042, JIS 24 22
const std::string kIdeoSpace = "\xE3\x80\x80";     // U+3000, JIS 21 21
// Cells 5F and 60 of row 21 stand on the two sides of the gap in Shift_JIS trail bytes, which skip
// 7F: 5F + 1F gives 7E, but 60 + 20 gives 80.
const std::string kTimes = "\xC3\x97";             // U+00D7, JIS 21 5F
const std::string kDivide = "\xC3\xB7";            // U+00F7, JIS 21 60
// Row 5F is the first past the step in Shift_JIS lead bytes, which go from 9F for row 5E to E0
// here.
const std::string kYo = "\xE6\xBC\xBE";            // U+6F3E, JIS 5F 21
// The seven-bit codes count from 21 at U+FF61, so 31 gives FF61 + 10 = FF71 and the last, 5F,
// gives FF9F. With the high bit set they are B1 and DF.
const std::string kKanaA = "\xEF\xBD\xB1";         // U+FF71, half-width katakana A
const std::string kKanaMaru = "\xEF\xBE\x9F";      // U+FF9F, half-width semi-voiced mark
const std::string kYen = "\xC2\xA5";               // U+00A5
const std::string kOverline = "\xE2\x80\xBE";      // U+203E
const std::string kBad = "\xEF\xBF\xBD";           // U+FFFD

TEST(DecodeIso2022Jp, FollowsEachDesignationAndReplacesWhatItCannotRead) {
  struct Case {
    const char* name;
    // A hex escape takes in each hex digit after it, which is why the SI case splits "\x0f" "A"
    // into two literals. No case can hold a zero byte, as it would end the string built from the
    // literal.
    std::string bytes, utf8;
  };
  const Case cases[] = {
      {"ASCII before any escape", "Tide 7", "Tide 7"},
      {"ESC $ B, then ESC ( B back to ASCII", "\x1b$B\x30\x21\x24\x22\x1b(Bok",
       kA + kHiraganaA + "ok"},
      {"ESC $ @", "\x1b$@\x30\x21", kA},
      {"ESC & @ ESC $ B", "\x1b&@\x1b$B\x30\x21\x1b(B", kA},
      {"odd rows, cells on both sides of 0x60", "\x1b$B\x21\x21\x21\x5f\x21\x60",
       kIdeoSpace + kTimes + kDivide},
      {"rows past 0x5E", "\x1b$B\x5f\x21", kYo},
      {"ESC ( J: yen sign and overline", "\x1b(J\\~A", kYen + kOverline + "A"},
      {"ESC ( B: backslash and tilde", "\x1b(J\x1b(B\\~", "\\~"},
      {"ESC ( I: half-width katakana", "\x1b(I\x31\x5f\x1b(BA", kKanaA + kKanaMaru + "A"},
      {"ESC ( I: bytes past 0x5F", "\x1b(I\x60", kBad},
      {"SO/SI: katakana, then back to kanji", "\x1b$B\x0e\x31\x0f\x30\x21", kKanaA + kA},
      {"SI without SO", "\x0f" "A", "A"},
      {"8-bit katakana in any mode", "\xb1\x1b$B\xdf", kKanaA + kKanaMaru},
      {"other 8-bit bytes", "\x80\xa0\xe0\xff", kBad + kBad + kBad + kBad},
      {"controls and the blank in kanji mode", "\x1b$B \x30\x21\n", " " + kA + "\n"},
      {"unknown escape: its ESC replaced, the rest read", "\x1b(Zab", kBad + "(Zab"},
      {"ESC & @ alone", "\x1b&@A", kBad + "&@A"},
      {"ESC at the end", "ab\x1b", "ab" + kBad},
      {"escape cut at the end", "ab\x1b$", "ab" + kBad + "$"},
      {"pairs with no character: one U+FFFD each", "\x1b$B\x2f\x21\x2a\x30\x30\x21",
       kBad + kBad + kA},
      {"unterminated kanji text", "\x1b$B\x30\x21\x24\x22", kA + kHiraganaA},
      {"half a pair at the end", "\x1b$B\x30\x21\x30", kA + kBad},
      {"a pair cut by a control", "\x1b$B\x30\n\x30\x21", kBad + "\n" + kA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No mode carries over between calls: the SO/SI case ends in kanji mode, yet the "A" of the
    // case after it is read as ASCII.
    EXPECT_EQ(c.utf8, DecodeIso2022Jp(c.bytes));
  }
}

}  // namespace
}  // namespace avimemo
