/*
 * Decodes a camera text to UTF-8: the character code picks the conversion, and for UNICODE the
 * first two bytes pick the byte order. Padding is dropped from the decoded text, after the
 * conversion, unless the caller keeps it.
 */
#include "text/camera_text.h"

#include "api/avimemo.h"
#include "facts/info_text.h"
#include "text/codec.h"
#include "text/iso2022jp.h"
#include "text/utf8.h"

namespace avimemo {

namespace {

// Works on UTF-8, where a NUL character is one zero byte. Cutting UTF-16 bytes instead could split
// a character: big-endian 01 00 is U+0100, whose second byte is zero.
void DropTrailingNulChars(std::string& text) {
  while (!text.empty() && text.back() == '\0') text.pop_back();
}

}  // namespace

std::string WithoutTrailingNuls(const std::string& bytes) {
  // NULs between other bytes stay; a text of nothing but NULs becomes empty.
  size_t end = bytes.size();
  while (end > 0 && bytes[end - 1] == '\0') --end;
  return bytes.substr(0, end);
}

const char* CharCodeName(int16_t charCode) {
  switch (charCode) {
    case AVIMEMO_CC_ASCII: return "ASCII";
    case AVIMEMO_CC_JIS: return "JIS";
    case AVIMEMO_CC_UNICODE: return "UNICODE";
    case AVIMEMO_CC_SJIS: return "S-JIS";
    case AVIMEMO_CC_8859_1: return "8859-1";
    default: return "other";
  }
}

DecodedText DecodeCameraText(const std::string& bytes, int16_t charCode,
                             bool keepTrailingNuls) {
  DecodedText result;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  switch (charCode) {
    case AVIMEMO_CC_UNICODE: {
      Codec codec = Codec::Utf16Be;
      size_t start = 0;
      if (bytes.size() >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        result.byteOrder = "big-endian (byte-order mark)";
        // Steps over the mark, so FE FF 00 41 decodes to "A" with no U+FEFF before it.
        start = 2;
      } else if (bytes.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        result.byteOrder = "little-endian (byte-order mark)";
        codec = Codec::Utf16Le;
        start = 2;
      } else {
        // Also reached by a text of fewer than two bytes, which has no room for a mark.
        result.byteOrder = "big-endian (no byte-order mark)";
      }
      DecodeBytes(codec, p + start, bytes.size() - start, result.text);
      break;
    }
    case AVIMEMO_CC_JIS:
      result.text = DecodeIso2022Jp(bytes);
      break;
    case AVIMEMO_CC_SJIS:
      DecodeBytes(Codec::ShiftJis, p, bytes.size(), result.text);
      break;
    case AVIMEMO_CC_8859_1:
      DecodeBytes(Codec::Latin1, p, bytes.size(), result.text);
      break;
    default:
      DecodeBytes(Codec::Ascii, p, bytes.size(), result.text);
      break;
  }
  if (!keepTrailingNuls) DropTrailingNulChars(result.text);
  return result;
}

std::string DecodeUntaggedText(const std::string& bytes) { return InfoTextToUtf8(bytes, false); }

}  // namespace avimemo
