// Scales RGB pixels to another size: each output pixel the average of the
// input it covers when shrinking, a linear blend of its two neighbours when
// growing (each axis on its own).
#pragma once

#include <cstdint>
#include <vector>

#include "rgb_image.h"

namespace avimemo_picture {

class RgbResizer {
 public:
  // to.width and to.height give the size; to.pixels is filled.
  void Resize(const RgbImage& from, RgbImage& to);

 private:
  struct Taps {
    std::vector<uint32_t> first;   // per output index: first input index
    std::vector<uint32_t> count;   // and how many inputs
    std::vector<uint16_t> weight;  // kTapsPerOutput per output, summing to 1 << 14
  };
  static void Build(uint32_t in, uint32_t out, Taps& taps);

  Taps across_, down_;
  std::vector<uint8_t> rows_;  // the horizontal pass: to.width x from.height
};

}  // namespace avimemo_picture
