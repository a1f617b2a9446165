// A JPEG's structure read from its markers, without decoding: its size and
// components from the frame header, whether it carries Huffman tables,
// where its first scan starts and where it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace avimemo_picture {

struct JpegLayout {
  // SOI, marker segments that fit, one frame header and a scan header.
  bool valid = false;
  // !valid: what is wrong, in words ("no start-of-image marker").
  std::string problem;
  uint8_t frameMarker = 0;  // 0xC0 baseline, 0xC1 extended, 0xC2 progressive, ...
  uint8_t precision = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint8_t components = 0;
  bool huffmanTables = false;
  // The first scan's SOS marker.
  size_t scanStart = 0;
  // Just past the first EOI marker after the scan; 0 when there is none.
  size_t end = 0;
  // One field of an interlaced frame (the "AVI1" APP0 segment of Motion
  // JPEG says so): the picture is twice as tall as the frame header says.
  bool field = false;
};

JpegLayout ReadJpegLayout(const uint8_t* p, size_t n);

// What libturbojpeg decodes: 8-bit baseline, extended or progressive
// Huffman coding of one or three components.
bool IsDecodable(const JpegLayout& layout);

}  // namespace avimemo_picture
