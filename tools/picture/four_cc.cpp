#include "four_cc.h"

#include <cstdio>

namespace avimemo_picture {

std::string FourCcText(const uint8_t code[4]) {
  bool printable = true;
  for (int i = 0; i < 4; ++i) printable = printable && code[i] >= 0x20 && code[i] < 0x7F;
  char text[16];
  if (printable) {
    std::snprintf(text, sizeof text, "'%c%c%c%c'", code[0], code[1], code[2], code[3]);
  } else {
    std::snprintf(text, sizeof text, "0x%02X%02X%02X%02X", code[0], code[1], code[2], code[3]);
  }
  return text;
}

bool IsMotionJpeg(const uint8_t code[4]) {
  // The codes of writers and capture cards whose frames are plain JPEGs
  // (lossless JPEG, 'LJPG', is not one of them).
  static const char* const kCodes[] = {"MJPG", "AVRN", "DMB1", "JPGL", "SLMJ",
                                       "ACDV", "QIVG", "CJPG", "IJPG", "AVDJ"};
  char upper[4];
  for (int i = 0; i < 4; ++i) {
    const uint8_t c = code[i];
    upper[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  for (const char* k : kCodes) {
    if (upper[0] == k[0] && upper[1] == k[1] && upper[2] == k[2] && upper[3] == k[3]) return true;
  }
  return false;
}

}  // namespace avimemo_picture
