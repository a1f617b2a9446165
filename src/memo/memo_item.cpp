/*
 * Reads or passes over one item segment under two separate bounds: segmentLeft, from the segment's
 * own length field, and memoRemaining, from the memo payload. ReadMemoItem hands an index other
 * than -1 to ReadWantedItem, which also lays out a barcode block; for -1 it reads just the header.
 * On success both paths end in SkipRest, which leaves the file at the next segment.
 */
#include "memo/memo_item.h"

#include "core/byte_order.h"
#include "core/scratch.h"
#include "core/stream.h"
#include "memo/memo_io.h"
#include "memo/segment_header.h"

namespace avimemo {
namespace {

// Passes over what is left of the segment; fields that ran past its end
// leave nothing to pass over.
Status SkipRest(CFile& file, int64_t segmentLeft, uint32_t* memoRemaining,
                uint32_t* riffRemaining) {
  if (segmentLeft <= 0) return ST_OK;
  return MemoSkip(file, static_cast<uint32_t>(segmentLeft), memoRemaining, riffRemaining);
}

// The 20 header bytes and the header's extension; *segmentLeft counts what
// is left of the segment after them.
Status ReadHeader(CFile& file, uint32_t* memoRemaining, uint32_t* riffRemaining,
                  MemoSegmentHeader& header, int64_t* segmentLeft) {
  // MemoRead wants a buffer one byte larger than the count it reads, hence 21 for a 20-byte
  // header.
  uint8_t area[21];
  Status st = MemoRead(file, area, kMemoSegmentHeaderSize, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  // The length field counts from offset 2, so 18 of the 20 bytes read fall under it: a length of
  // 100 leaves 82. A length below 18 goes negative, which is why the count is signed.
  header = ParseMemoSegmentHeader(area);
  *segmentLeft = static_cast<int64_t>(header.length) - 18;
  uint32_t extension = MemoHeaderExtension(header);
  st = MemoSkip(file, extension, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  *segmentLeft -= extension;
  return ST_OK;
}

}  // namespace

Status ReadWantedItem(CFile& file, MemoItemTarget& target, uint32_t* memoRemaining,
                      uint32_t* riffRemaining, uint32_t* pendingRequests, ItemReading& reading) {
  reading = ItemReading();
  MemoSegmentHeader header;
  int64_t segmentLeft = 0;
  Status st = ReadHeader(file, memoRemaining, riffRemaining, header, &segmentLeft);
  if (st != ST_OK) return st;
  reading.headerRead = true;
  target.nextItem = header.nextItem;

  uint8_t area[5];
  st = MemoRead(file, area, 4, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  segmentLeft -= 4;
  uint32_t blockSize = ReadBE32(area);
  // A block larger than its segment closes the file, while one that fits the segment but not the
  // payload is an overrun and leaves the file open.
  if (static_cast<int64_t>(blockSize) > segmentLeft) {
    file.Close();
    return ST_BAD_SIZE;
  }
  if (blockSize > *memoRemaining) return ST_MEMO_OVERRUN;
  ScratchBuffer block;
  st = ReadPayload(file, blockSize, block, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  segmentLeft -= blockSize;

  if (IsBarcodeRecord(block.data(), blockSize)) {
    reading.layout = LayOutBarcodeFields(block.data(), blockSize, target, &reading.fieldsStarted);
  }
  block.Release();
  // The request counts as served once the block is read, even if it is no barcode record, its
  // layout fails or the final skip overruns.
  --*pendingRequests;
  if (reading.layout == LayoutResult::kBadSize) {
    file.Close();
    return ST_BAD_SIZE;
  }
  return SkipRest(file, segmentLeft, memoRemaining, riffRemaining);
}

Status ReadMemoItem(CFile& file, int32_t index, const ChunkRequest* requests,
                    uint32_t* memoRemaining, uint32_t* riffRemaining,
                    uint32_t* pendingRequests) {
  if (index != -1) {
    ItemReading reading;
    return ReadWantedItem(file, *static_cast<MemoItemTarget*>(requests[index].target),
                          memoRemaining, riffRemaining, pendingRequests, reading);
  }
  MemoSegmentHeader header;
  int64_t segmentLeft = 0;
  Status st = ReadHeader(file, memoRemaining, riffRemaining, header, &segmentLeft);
  if (st != ST_OK) return st;
  return SkipRest(file, segmentLeft, memoRemaining, riffRemaining);
}

}  // namespace avimemo
