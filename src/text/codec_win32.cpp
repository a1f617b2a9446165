/*
 * Converts bytes to UTF-8 through wchar_t units, with AppendWide as the common last step.
 * DecodeBytes passes single-byte and Shift_JIS text on one character at a time, so that a byte
 * that fails costs one U+FFFD and the text after it still decodes. UTF-16 is put together and
 * checked by hand, then converted in one piece. PathToUtf8 converts just those paths that are not
 * valid UTF-8 already.
 */
#include <windows.h>

#include <vector>

#include "text/codec.h"
#include "reading/wide_path.h"
#include "text/utf8.h"

namespace avimemo {

namespace {

constexpr UINT kShiftJisPage = 932;
constexpr UINT kAsciiPage = 20127;
constexpr UINT kLatin1Page = 28591;

void AppendWide(const wchar_t* w, int count, std::string& out) {
  // A count of -1 would tell the conversion function to look for a NUL terminator, and 0 is an
  // error to it.
  if (count <= 0) return;
  // The first call measures and the second fills. With the count given, NULs inside the text are
  // converted like other characters and no terminator is added.
  int bytes = WideCharToMultiByte(CP_UTF8, 0, w, count, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return;
  std::string part(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w, count, &part[0], bytes, nullptr, nullptr);
  out += part;
}

// One character of a code page, or U+FFFD when the page has none for it.
void AppendChar(UINT page, const uint8_t* p, int len, std::string& out) {
  wchar_t w[4];
  int count = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS,
                                  reinterpret_cast<const char*>(p), len, w, 4);
  if (count <= 0) {
    AppendCodePoint(out, kReplacementChar);
    return;
  }
  AppendWide(w, count, out);
}

void DecodeUtf16(const uint8_t* data, size_t n, bool bigEndian, std::string& out) {
  std::vector<wchar_t> units;
  for (size_t k = 0; k + 1 < n; k += 2) {
    unsigned a = data[k], b = data[k + 1];
    // The bytes 30 42 give 0x3042 when big-endian and 0x4230 when little-endian.
    units.push_back(static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  // Lone surrogates are not text: each becomes U+FFFD.
  std::vector<wchar_t> clean;
  for (size_t k = 0; k < units.size(); ++k) {
    wchar_t u = units[k];
    // A high surrogate is kept only with a low one right after it, and both are consumed together.
    // D83D DE00 passes as a pair; D83D 0041 becomes U+FFFD and "A".
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units.size() && units[k + 1] >= 0xDC00 &&
        units[k + 1] <= 0xDFFF) {
      clean.push_back(u);
      clean.push_back(units[++k]);
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      clean.push_back(static_cast<wchar_t>(kReplacementChar));
    } else {
      clean.push_back(u);
    }
  }
  AppendWide(clean.data(), static_cast<int>(clean.size()), out);
  // The loop above stops before an odd last byte; it is replaced here, after the converted text,
  // to keep its place at the end.
  if (n % 2 != 0) AppendCodePoint(out, kReplacementChar);
}

}  // namespace

// The conversion functions open nothing: there is nothing to make.
void MakeConverters() {}

void DecodeBytes(Codec codec, const uint8_t* data, size_t n, std::string& out) {
  switch (codec) {
    case Codec::Utf16Be:
    case Codec::Utf16Le:
      DecodeUtf16(data, n, codec == Codec::Utf16Be, out);
      return;
    case Codec::Ascii:
      for (size_t k = 0; k < n; ++k) {
        // Bytes from 0x80 up are no ASCII and are replaced without asking the code page.
        if (data[k] < 0x80)
          AppendChar(kAsciiPage, data + k, 1, out);
        else
          AppendCodePoint(out, kReplacementChar);
      }
      return;
    case Codec::Latin1:
      for (size_t k = 0; k < n; ++k) AppendChar(kLatin1Page, data + k, 1, out);
      return;
    case Codec::ShiftJis:
      for (size_t k = 0; k < n;) {
        if (IsDBCSLeadByteEx(kShiftJisPage, data[k]) && k + 1 < n) {
          wchar_t w[2];
          if (MultiByteToWideChar(kShiftJisPage, MB_ERR_INVALID_CHARS,
                                  reinterpret_cast<const char*>(data + k), 2, w, 2) > 0) {
            AppendWide(w, 1, out);
            k += 2;
            continue;
          }
          // Only the lead byte is given up. The byte after it is tried again on its own, so an
          // ASCII character behind a stray lead byte is not lost.
          AppendCodePoint(out, kReplacementChar);
          ++k;
          continue;
        }
        if (IsDBCSLeadByteEx(kShiftJisPage, data[k])) {  // cut at the end
          AppendCodePoint(out, kReplacementChar);
          ++k;
          continue;
        }
        // Single bytes: ASCII and the half-width katakana, such as B1 for U+FF71.
        AppendChar(kShiftJisPage, data + k, 1, out);
        ++k;
      }
      return;
  }
}

}  // namespace avimemo

namespace avimemo {

std::string PathToUtf8(const std::string& nativePath) {
  if (IsValidUtf8(nativePath)) return nativePath;
  const std::wstring wide = WidePath(nativePath);
  // With no wide form to convert, the path is still shown, its undecodable bytes replaced.
  if (wide.empty()) return RepairUtf8(nativePath);
  std::string out;
  AppendWide(wide.data(), static_cast<int>(wide.size()), out);
  return out;
}

}  // namespace avimemo
