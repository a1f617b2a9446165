#include "api/barcode_chain.h"

#include <bitset>

#include "api/chain_resumption.h"
#include "api/movie_readers.h"
#include "core/walker.h"
#include "memo/memo_item.h"
#include "memo/stride_table.h"

namespace avimemo {
namespace {

constexpr uint32_t kMaxFields = 65535;  // fieldCount is 16 bits

}  // namespace

void ReadBarcodeChain(const MoviePath& path, uint16_t firstItem, uint16_t* fieldCount,
                      uint8_t* buffer, uint32_t* length, uint32_t* offsets,
                      uint32_t offsetCapacity) {
  const uint32_t capacity = *length;
  *fieldCount = 0;
  *length = 0;
  uint16_t item = firstItem;
  // An empty buffer has no room even for the reader's closing NUL.
  if (item == 0 || capacity == 0) return;

  // Where the walks of this call met the memo sub-chunk and found the item
  // segments: each walk goes straight to the segments near its item instead
  // of over everything before it.
  ChainResumption resumption;
  MemoStrideTable strides;
  ReaderContext context;
  context.memo.strides = &strides;
  const WalkOptions options = MovieWalk(&context, &resumption);
  MemoItemTarget target;
  const ChunkRequest request{REQ_MEMO_ITEM, &target};
  // A chain that leads back to an item already read ends there, as at 0.
  std::bitset<65536> visited;
  while (item != 0 && !visited[item]) {
    visited[item] = true;
    target.itemNumber = item;
    target.fieldCount = 0;
    target.buffer = buffer + *length;
    target.length = capacity - *length;
    target.offsets = offsets + *fieldCount;
    target.offsetCapacity = offsetCapacity > *fieldCount ? offsetCapacity - *fieldCount : 0;
    target.nextItem = 0;
    // A string past the 65,535th can be neither counted nor asked for: the
    // chain ends before an item that would take the total past it, as it
    // ends at a full buffer.
    target.fieldRoom = kMaxFields - *fieldCount;
    target.fieldsRefused = false;
    if (ScanAviFile(path, &request, 1, options) != ST_OK) return;
    if (target.fieldsRefused) return;

    *fieldCount = static_cast<uint16_t>(*fieldCount + target.fieldCount);
    *length += target.length;
    if (*length < capacity) buffer[(*length)++] = 0;
    if (*length >= capacity) return;
    item = target.nextItem;
  }
}

}  // namespace avimemo
