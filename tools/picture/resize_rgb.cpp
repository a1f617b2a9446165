/*
 * Scales RGB images in two passes with integer weights. For each axis Build lists which inputs an
 * output pixel takes and how much of each; Resize then applies the horizontal table to the source
 * rows, storing them in rows_, and the vertical table to rows_. The tables and rows_ are members
 * reused between calls, so one resizer can't serve two threads at once.
 */
#include "resize_rgb.h"

#include <cmath>

namespace avimemo_picture {
namespace {

// With weights summing to 1 << 14, the largest total is 255 * 16384 + 8192, which fits 32 bits and
// shifts back to 255.
constexpr int kShift = 14;
constexpr uint32_t kOne = 1u << kShift;

}  // namespace

// Weights of at most `span` inputs per output, stored `span` apart.
void RgbResizer::Build(uint32_t in, uint32_t out, Taps& t) {
  const double ratio = static_cast<double>(in) / out;
  // An interval of 2.5 inputs that starts inside a pixel can touch four, hence the extra one.
  const uint32_t span = ratio > 1.0 ? static_cast<uint32_t>(std::ceil(ratio)) + 1 : 2;
  t.first.assign(out, 0);
  t.count.assign(out, 0);
  t.weight.assign(static_cast<size_t>(out) * span, 0);
  std::vector<double> w(span);
  for (uint32_t o = 0; o < out; ++o) {
    uint32_t first = 0, n = 0;
    if (ratio > 1.0) {
      // The input interval [o * ratio, (o + 1) * ratio) by how much of each
      // input pixel it covers.
      const double a = o * ratio, b = a + ratio;
      first = static_cast<uint32_t>(a);
      for (uint32_t i = first; i < in && i < b && n < span; ++i, ++n) {
        const double lo = i > a ? i : a, hi = i + 1 < b ? i + 1 : b;
        // Shrinking 5 to 2, output 0 gets 1, 1, 0.5 and output 1 gets 0.5, 1, 1.
        w[n] = hi - lo;
      }
    } else {
      // Pixel centres are lined up. Growing 2 to 4, output 1 lies at 0.25 and blends 0.75 and
      // 0.25; output 0 would lie at -0.25 and is held at 0.
      const double centre = (o + 0.5) * ratio - 0.5;
      const double c = centre < 0 ? 0 : centre;
      first = static_cast<uint32_t>(c);
      if (first >= in - 1) {
        first = in - 1;
        w[0] = 1;
        n = 1;
      } else {
        const double f = c - first;
        w[0] = 1 - f;
        w[1] = f;
        n = 2;
      }
    }
    double sum = 0;
    for (uint32_t k = 0; k < n; ++k) sum += w[k];
    uint32_t total = 0, largest = 0;
    uint16_t* out16 = &t.weight[static_cast<size_t>(o) * span];
    for (uint32_t k = 0; k < n; ++k) {
      out16[k] = static_cast<uint16_t>(std::lround(w[k] / sum * kOne));
      total += out16[k];
      if (out16[k] > out16[largest]) largest = k;
    }
    // Rounding leaves the sum a unit or two off: the largest weight takes it.
    out16[largest] = static_cast<uint16_t>(out16[largest] + kOne - total);
    t.first[o] = first;
    t.count[o] = n;
  }
}

void RgbResizer::Resize(const RgbImage& from, RgbImage& to) {
  to.Resize(to.width, to.height);
  const uint32_t sw = from.width, sh = from.height, dw = to.width, dh = to.height;
  // Build divides by the output size and subtracts 1 from the input size, so neither may be 0.
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return;
  Build(sw, dw, across_);
  Build(sh, dh, down_);
  const size_t spanAcross = across_.weight.size() / dw;
  const size_t spanDown = down_.weight.size() / dh;

  rows_.resize(static_cast<size_t>(dw) * sh * 3);
  for (uint32_t y = 0; y < sh; ++y) {
    const uint8_t* src = &from.pixels[static_cast<size_t>(y) * sw * 3];
    uint8_t* dst = &rows_[static_cast<size_t>(y) * dw * 3];
    for (uint32_t x = 0; x < dw; ++x) {
      const uint8_t* s = src + static_cast<size_t>(across_.first[x]) * 3;
      const uint16_t* w = &across_.weight[x * spanAcross];
      // Starting at half a unit makes the final shift round to nearest.
      uint32_t r = kOne / 2, g = kOne / 2, b = kOne / 2;
      for (uint32_t k = 0; k < across_.count[x]; ++k, s += 3) {
        r += s[0] * w[k];
        g += s[1] * w[k];
        b += s[2] * w[k];
      }
      dst[3 * x] = static_cast<uint8_t>(r >> kShift);
      dst[3 * x + 1] = static_cast<uint8_t>(g >> kShift);
      dst[3 * x + 2] = static_cast<uint8_t>(b >> kShift);
    }
  }
  const size_t stride = static_cast<size_t>(dw) * 3;
  for (uint32_t y = 0; y < dh; ++y) {
    const uint16_t* w = &down_.weight[y * spanDown];
    const uint8_t* src = &rows_[static_cast<size_t>(down_.first[y]) * stride];
    uint8_t* dst = &to.pixels[static_cast<size_t>(y) * stride];
    for (size_t i = 0; i < stride; ++i) {
      uint32_t v = kOne / 2;
      const uint8_t* s = src + i;
      // Stepping by stride stays on the same column and colour, one row down.
      for (uint32_t k = 0; k < down_.count[y]; ++k, s += stride) v += *s * w[k];
      dst[i] = static_cast<uint8_t>(v >> kShift);
    }
  }
}

}  // namespace avimemo_picture
