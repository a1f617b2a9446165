/*
 * Reads the item segment at the cursor, either passing over it or laying its barcode record into a
 * target. Both paths parse the header and keep a signed count of the segment's remaining bytes, so
 * that the last skip leaves the cursor at the next segment. A block larger than its segment closes
 * the file, while a step past the memo payload only gives ST_MEMO_OVERRUN.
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
Status SkipRest(Cursor& cursor, int64_t segmentLeft) {
  if (segmentLeft <= 0) return ST_OK;
  return MemoSkip(cursor, static_cast<uint32_t>(segmentLeft));
}

// The 20 header bytes and the header's extension; *segmentLeft counts what
// is left of the segment after them.
Status ReadHeader(Cursor& cursor, MemoSegmentHeader& header, int64_t* segmentLeft) {
  // One byte more than is read: MemoRead needs room for n + 1.
  uint8_t area[21];
  Status st = MemoRead(cursor, area, kMemoSegmentHeaderSize);
  if (st != ST_OK) return st;
  // The length leaves out 2 of the 20 header bytes: a length of 30 leaves 12, less the extension.
  header = ParseMemoSegmentHeader(area);
  *segmentLeft = static_cast<int64_t>(header.length) - 18;
  uint32_t extension = MemoHeaderExtension(header);
  st = MemoSkip(cursor, extension);
  if (st != ST_OK) return st;
  *segmentLeft -= extension;
  return ST_OK;
}

}  // namespace

Status ReadWantedItem(Cursor& cursor, MemoItemTarget& target, uint32_t* pendingRequests,
                      ItemReading& reading) {
  reading = ItemReading();
  MemoSegmentHeader header;
  int64_t segmentLeft = 0;
  Status st = ReadHeader(cursor, header, &segmentLeft);
  if (st != ST_OK) return st;
  reading.headerRead = true;
  target.nextItem = header.nextItem;

  uint8_t area[5];
  st = MemoRead(cursor, area, 4);
  if (st != ST_OK) return st;
  segmentLeft -= 4;
  uint32_t blockSize = ReadBE32(area);
  // Compared signed, as the count can be negative: 0 left before the size field gives -4, which
  // refuses even an empty block.
  if (static_cast<int64_t>(blockSize) > segmentLeft) {
    cursor.File().Close();
    return ST_BAD_SIZE;
  }
  if (blockSize > cursor.Left()) return ST_MEMO_OVERRUN;
  ScratchBuffer block;
  st = cursor.ReadPayload(blockSize, block);
  if (st != ST_OK) return st;
  segmentLeft -= blockSize;

  if (IsBarcodeRecord(block.data(), blockSize)) {
    reading.layout = LayOutBarcodeFields(block.data(), blockSize, target, &reading.fieldsStarted);
  }
  block.Release();
  // The request counts as served even when the block holds no barcode record or a field's size is
  // bad.
  --*pendingRequests;
  if (reading.layout == LayoutResult::kBadSize) {
    cursor.File().Close();
    return ST_BAD_SIZE;
  }
  return SkipRest(cursor, segmentLeft);
}

Status ReadMemoItem(Cursor& cursor, MemoItemTarget* target, uint32_t* pendingRequests) {
  if (target != nullptr) {
    ItemReading reading;
    return ReadWantedItem(cursor, *target, pendingRequests, reading);
  }
  MemoSegmentHeader header;
  int64_t segmentLeft = 0;
  Status st = ReadHeader(cursor, header, &segmentLeft);
  if (st != ST_OK) return st;
  return SkipRest(cursor, segmentLeft);
}

}  // namespace avimemo
