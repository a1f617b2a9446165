#include "memo/barcode_chain.h"

#include <bitset>

#include "core/walker.h"
#include "memo/memo_chain_cache.h"
#include "memo/memo_item.h"

namespace avimemo {

void ReadBarcodeChain(const MoviePath& path, uint16_t firstItem, uint16_t* fieldCount,
                      uint8_t* buffer, uint32_t* length, uint32_t* offsets,
                      uint32_t offsetCapacity, ChainWalks walks) {
  const uint32_t capacity = *length;
  *fieldCount = 0;
  *length = 0;
  uint16_t item = firstItem;
  // An empty buffer has no room even for the reader's closing NUL.
  if (item == 0 || capacity == 0) return;

  MemoItemTarget target;
  // Where the walks of this call found the item segments: each walk goes
  // straight to the segments near its item instead of over all before it.
  MemoChainCache chain;
  target.chain = walks == ChainWalks::kRemembered ? &chain : nullptr;
  ChunkRequest request;
  MakeRequest(request, "cmem", REQ_MEMO_ITEM, &target);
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
    if (ScanAviFile(path, &request, 1) != ST_OK) return;

    *fieldCount = static_cast<uint16_t>(*fieldCount + target.fieldCount);
    *length += target.length;
    if (*length < capacity) buffer[(*length)++] = 0;
    if (*length >= capacity) return;
    item = target.nextItem;
  }
}

}  // namespace avimemo
