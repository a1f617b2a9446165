// Packed 8-bit RGB pixels, rows without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace avimemo_picture {

struct RgbImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;

  void Resize(uint32_t w, uint32_t h) {
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * h * 3);
  }
};

}  // namespace avimemo_picture
