#include "jpeg_layout.h"

#include <cstring>

#include "four_cc.h"

namespace avimemo_picture {
namespace {

bool IsFrameMarker(uint8_t m) {
  // SOF0-SOF15 but DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Markers without a length: TEM and RST0-RST7 (SOI and EOI are handled
// where they may appear).
bool IsStandalone(uint8_t m) { return m == 0x01 || (m >= 0xD0 && m <= 0xD7); }

JpegLayout Problem(JpegLayout l, const char* why) {
  l.valid = false;
  l.problem = why;
  return l;
}

bool ReadFrameHeader(const uint8_t* s, size_t len, JpegLayout& l) {
  if (len < 8) return false;
  l.precision = s[0];
  l.height = BE16(s + 1);
  l.width = BE16(s + 3);
  l.components = s[5];
  if (l.components < 1 || l.components > 4 || len != 6u + 3u * l.components) return false;
  for (uint8_t c = 0; c < l.components; ++c) {
    const uint8_t sampling = s[6 + 3 * c + 1];
    const uint8_t h = sampling >> 4, v = sampling & 15;
    if (h < 1 || h > 4 || v < 1 || v > 4) return false;
  }
  return true;
}

// Where the entropy-coded data after pos ends: the EOI marker.  Inside it a
// 0xFF byte is followed by 0x00 (a stuffed byte), a restart marker or, in a
// progressive image, the next table or scan segment; EOI cannot be mistaken.
size_t FindEnd(const uint8_t* p, size_t n, size_t pos) {
  while (pos + 1 < n) {
    const void* ff = std::memchr(p + pos, 0xFF, n - 1 - pos);
    if (ff == nullptr) return 0;
    pos = static_cast<size_t>(static_cast<const uint8_t*>(ff) - p);
    if (p[pos + 1] == 0xD9) return pos + 2;
    ++pos;
  }
  return 0;
}

}  // namespace

JpegLayout ReadJpegLayout(const uint8_t* p, size_t n) {
  JpegLayout l;
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return Problem(l, "no start-of-image marker");
  size_t pos = 2;
  bool frame = false;
  for (;;) {
    if (pos + 2 > n) return Problem(l, "cut short before its scan");
    if (p[pos] != 0xFF) return Problem(l, "bytes between its segments that are no marker");
    const uint8_t m = p[pos + 1];
    if (m == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (IsStandalone(m)) {
      pos += 2;
      continue;
    }
    if (m == 0xD8 || m == 0xD9 || m == 0x00) return Problem(l, "a marker out of place before its scan");
    if (pos + 4 > n) return Problem(l, "cut short before its scan");
    const size_t len = BE16(p + pos + 2);
    if (len < 2) return Problem(l, "a segment of a length below 2");
    if (pos + 2 + len > n) return Problem(l, "cut short before its scan");
    const uint8_t* s = p + pos + 4;
    const size_t body = len - 2;
    if (IsFrameMarker(m)) {
      if (frame) return Problem(l, "two frame headers");
      frame = true;
      l.frameMarker = m;
      if (!ReadFrameHeader(s, body, l)) return Problem(l, "a frame header that does not add up");
      if (l.width == 0 || l.height == 0) return Problem(l, "a frame of no width or height");
    } else if (m == 0xC4) {
      l.huffmanTables = true;
    } else if (m == 0xE0 && body >= 5 && std::memcmp(s, "AVI1", 4) == 0) {
      // Motion JPEG's field marker: 0 a whole frame, 1 or 2 one field.
      l.field = s[4] == 1 || s[4] == 2;
    } else if (m == 0xDA) {
      if (!frame) return Problem(l, "a scan before any frame header");
      if (body < 1 || s[0] < 1 || s[0] > 4 || body != 4u + 2u * s[0]) {
        return Problem(l, "a scan header that does not add up");
      }
      l.scanStart = pos;
      l.end = FindEnd(p, n, pos + 2 + len);
      l.valid = true;
      return l;
    }
    pos += 2 + len;
  }
}

bool IsDecodable(const JpegLayout& l) {
  const bool coding = l.frameMarker == 0xC0 || l.frameMarker == 0xC1 || l.frameMarker == 0xC2;
  return l.valid && coding && l.precision == 8 && (l.components == 1 || l.components == 3);
}

}  // namespace avimemo_picture
