#include "facts/wave_format.h"

#include <cstring>

#include "core/byte_order.h"

namespace avimemo {

namespace {

constexpr uint16_t kExtensible = 0xFFFE;

// The GUID of every sub-format that is a wave format tag: the tag in its
// first four bytes (little-endian), then these twelve.
constexpr uint8_t kTagGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                      0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

// Tag at 0, channels at 2, samples a second at 4, bytes a second at 8,
// block align at 12, bits per sample at 14; an extensible record then has
// its extra size (22) at 16, valid bits at 18, the channel mask at 20 and
// the sub-format GUID at 24.
void ParseWaveFormat(const uint8_t* b, uint32_t n, AudioStreamFacts& a) {
  if (n < 8) return;
  a.hasFormat = true;
  a.formatTag = ReadLE16(b);
  a.channels = ReadLE16(b + 2);
  a.sampleRate = ReadLE32(b + 4);
  if (n >= 14) {
    a.hasByteRate = true;
    a.avgBytesPerSec = ReadLE32(b + 8);
    a.blockAlign = ReadLE16(b + 12);
  }
  if (n >= 16) {
    a.hasBitsPerSample = true;
    a.bitsPerSample = ReadLE16(b + 14);
  }
  if (a.formatTag != kExtensible || n < 40 || ReadLE16(b + 16) < 22) return;
  const uint8_t* guid = b + 24;
  if (ReadLE16(guid + 2) != 0 || std::memcmp(guid + 4, kTagGuidTail, sizeof kTagGuidTail) != 0)
    return;
  a.hasSubFormat = true;
  a.subFormat = ReadLE16(guid);
}

}  // namespace avimemo
