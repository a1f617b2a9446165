#include "text/printable.h"

#include <cstdio>

#include "text/utf8.h"

namespace avimemo {

namespace {

// Writes cp as an escape when it is a control character (C0, DEL, C1) or,
// with bidi, a bidirectional override or isolate; returns whether it did.
bool Escaped(uint32_t cp, bool bidi, std::string& out) {
  char buf[16];
  if (cp < 0x20 || cp == 0x7F) {
    std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(cp));
  } else if ((cp >= 0x80 && cp <= 0x9F) ||
             (bidi && ((cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069)))) {
    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
  } else {
    return false;
  }
  out += buf;
  return true;
}

}  // namespace

std::string PathText(const std::string& utf8Path) {
  return MapCodePoints(utf8Path, [](uint32_t cp, std::string& out) {
    if (!Escaped(cp, false, out)) AppendCodePoint(out, cp);
  });
}

std::string Printable(const std::string& utf8) {
  return MapCodePoints(utf8, [](uint32_t cp, std::string& out) {
    switch (cp) {
      case '\\': out += "\\\\"; return;
      case '\n': out += "\\n"; return;
      case '\t': out += "\\t"; return;
      case '\r': out += "\\r"; return;
      default: break;
    }
    if (!Escaped(cp, true, out)) AppendCodePoint(out, cp);
  });
}

}  // namespace avimemo
