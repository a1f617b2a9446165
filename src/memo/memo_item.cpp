#include "memo/memo_item.h"

#include "core/byte_order.h"
#include "core/scratch.h"
#include "core/stream.h"
#include "memo/barcode_layout.h"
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

}  // namespace

Status ReadMemoItem(CFile& file, int32_t index, const ChunkRequest* requests,
                    uint32_t* memoRemaining, uint32_t* riffRemaining,
                    uint32_t* pendingRequests) {
  uint8_t area[21];
  Status st = MemoRead(file, area, kMemoSegmentHeaderSize, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  MemoSegmentHeader header = ParseMemoSegmentHeader(area);
  int64_t segmentLeft = static_cast<int64_t>(header.length) - 18;
  uint32_t extension = MemoHeaderExtension(header);
  st = MemoSkip(file, extension, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  segmentLeft -= extension;

  if (index == -1) return SkipRest(file, segmentLeft, memoRemaining, riffRemaining);

  MemoItemTarget& target = *static_cast<MemoItemTarget*>(requests[index].target);
  target.nextItem = header.nextItem;

  st = MemoRead(file, area, 4, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  segmentLeft -= 4;
  uint32_t blockSize = ReadBE32(area);
  if (static_cast<int64_t>(blockSize) > segmentLeft) {
    file.Close();
    return ST_BAD_SIZE;
  }
  if (blockSize > *memoRemaining) return ST_MEMO_OVERRUN;
  ScratchBuffer block;
  st = ReadPayload(file, blockSize, block, memoRemaining, riffRemaining);
  if (st != ST_OK) return st;
  segmentLeft -= blockSize;

  LayoutResult layout = LayoutResult::kNotLaidOut;
  if (IsBarcodeRecord(block.data(), blockSize)) {
    layout = LayOutBarcodeFields(block.data(), blockSize, target);
  }
  block.Release();
  --*pendingRequests;
  if (layout == LayoutResult::kBadSize) {
    file.Close();
    return ST_BAD_SIZE;
  }
  return SkipRest(file, segmentLeft, memoRemaining, riffRemaining);
}

}  // namespace avimemo
