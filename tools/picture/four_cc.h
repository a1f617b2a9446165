// FourCC codes of the stream headers: little-endian reads, names in words
// and the Motion JPEG family.
#pragma once

#include <cstdint>
#include <string>

namespace avimemo_picture {

inline uint32_t LE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t LE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint16_t BE16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline bool TagIs(const uint8_t* p, const char* tag) {
  return p[0] == static_cast<uint8_t>(tag[0]) && p[1] == static_cast<uint8_t>(tag[1]) &&
         p[2] == static_cast<uint8_t>(tag[2]) && p[3] == static_cast<uint8_t>(tag[3]);
}

// 'MJPG' for printable codes; 0x00000000 (hexadecimal, as stored in the
// file's byte order) for the others, such as uncompressed RGB's 0.
std::string FourCcText(const uint8_t code[4]);

// Whether the stream's compression code names Motion JPEG (each frame a
// baseline JPEG); letter case does not matter.
bool IsMotionJpeg(const uint8_t code[4]);

}  // namespace avimemo_picture
