// The placeholder is coded here by hand, so that every build has it: a
// one-component baseline JPEG whose 8x8 blocks are all flat at the middle
// level.  Each block is then the same six bits under the standard
// luminance tables: DC difference category 0 ("00") and end-of-block
// ("1010").
#include <cstring>

#include "picture.h"
#include "standard_tables.h"

namespace avimemo_picture {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

std::vector<uint8_t> CodePlaceholder() {
  constexpr uint32_t kWidth = kPictureWidth, kHeight = kPlaceholderHeight;
  static_assert(kWidth % 8 == 0 && kHeight % 8 == 0, "whole blocks");
  constexpr uint32_t kBlocks = kWidth / 8 * (kHeight / 8);
  static_assert(kBlocks % 4 == 0, "four blocks of six bits fill three bytes");

  std::vector<uint8_t> j = {0xFF, 0xD8};
  // One quantisation table; with every coefficient 0 its values do not matter.
  j.insert(j.end(), {0xFF, 0xDB});
  Put16(j, 2 + 1 + 64);
  j.push_back(0x00);
  j.insert(j.end(), 64, 1);
  // Baseline frame header: 8 bits, one component sampled 1x1 with table 0.
  j.insert(j.end(), {0xFF, 0xC0});
  Put16(j, 2 + 6 + 3);
  j.push_back(8);
  Put16(j, kHeight);
  Put16(j, kWidth);
  j.insert(j.end(), {1, 1, 0x11, 0});
  const uint8_t* tables = LuminanceTablesSegment();
  j.insert(j.end(), tables, tables + kLuminanceTablesBytes);
  // The scan of that component with DC and AC tables 0, all coefficients.
  j.insert(j.end(), {0xFF, 0xDA});
  Put16(j, 2 + 1 + 2 + 3);
  j.insert(j.end(), {1, 1, 0x00, 0, 63, 0});
  // 001010 001010 001010 001010
  for (uint32_t i = 0; i < kBlocks / 4; ++i) j.insert(j.end(), {0x28, 0xA2, 0x8A});
  j.insert(j.end(), {0xFF, 0xD9});
  return j;
}

}  // namespace

const std::vector<uint8_t>& PlaceholderJpeg() {
  static const std::vector<uint8_t> placeholder = CodePlaceholder();
  return placeholder;
}

}  // namespace avimemo_picture
