/*
 * Decodes the memo segment header and works out how far it extends past its fixed 20 bytes.
 */
#include "memo/segment_header.h"

#include "core/byte_order.h"

namespace avimemo {

MemoSegmentHeader ParseMemoSegmentHeader(const uint8_t* bytes) {
  MemoSegmentHeader header;
  header.length = ReadBE16(bytes + 2);
  header.nextItem = ReadBE16(bytes + 16);
  header.headerSize = ReadBE16(bytes + 18);
  return header;
}

uint32_t MemoHeaderExtension(const MemoSegmentHeader& header) {
  // A headerSize of 14 ends at 24, so 4 bytes follow; 10 or less gives 0 instead of wrapping.
  uint32_t end = static_cast<uint32_t>(header.headerSize) + 10;
  return end > kMemoSegmentHeaderSize ? end - kMemoSegmentHeaderSize : 0;
}

}  // namespace avimemo
