// GetAVIZMetaStringInfo on a fuzzed block: the first two bytes pick the
// string, the rest is the block, held in a heap block of exactly its length.
// dest has exactly the room the header asks of the caller: the longest
// string of the block.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "avimemo.h"

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

// Longest run of bytes between NULs, the last string ending at the block's end.
uint32_t LongestString(const char* block, uint32_t n) {
  uint32_t longest = 0, run = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (block[i] == 0) {
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  return longest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint16_t index = static_cast<uint16_t>(data[0] | data[1] << 8);
  const uint16_t blockLength = static_cast<uint16_t>(std::min<size_t>(size - 2, 65535));
  std::unique_ptr<char[]> block(new char[blockLength]);
  std::memcpy(block.get(), data + 2, blockLength);
  const uint32_t room = LongestString(block.get(), blockLength);
  std::unique_ptr<char[]> dest(new char[room]);

  uint16_t length = 0xA5A5;
  int32_t r = GetAVIZMetaStringInfo(block.get(), &blockLength, &index, dest.get(), &length);
  if (r == AVIMEMO_NO_STRING) {
    Require(length == 0xA5A5);
    return 0;
  }
  Require(r == 0);
  Require(length <= room);
  // The string delivered is a run of the block that no NUL interrupts.
  Require(std::memchr(dest.get(), 0, length) == nullptr);
  return 0;
}
