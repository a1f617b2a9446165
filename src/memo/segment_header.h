// The 20-byte header that opens every memo segment (big-endian fields).
#pragma once

#include <cstdint>

namespace avimemo {

constexpr uint32_t kMemoSegmentHeaderSize = 20;

struct MemoSegmentHeader {
  uint16_t length;      // L: the segment's bytes from offset 2 to its end
  uint16_t nextItem;    // the item that continues this one, 0 for none
  uint16_t headerSize;  // H: the header ends at offset H + 10
};

MemoSegmentHeader ParseMemoSegmentHeader(const uint8_t* bytes);

// The bytes of the header beyond the first 20, passed over unread.
uint32_t MemoHeaderExtension(const MemoSegmentHeader& header);

}  // namespace avimemo
