// GetAVIZMetaRootFileBC and GetAVIZMetaRootFileBCEx: a chain of barcode items
// joined into one block of NUL-separated strings.
#include <bitset>

#include "api/avimemo.h"
#include "core/walker.h"
#include "memo/memo_chain_cache.h"
#include "memo/memo_item.h"

using namespace avimemo;

namespace {

int32_t ReadChain(const char* path, const uint16_t* firstItem, uint16_t* fieldCount,
                  char* buffer, uint32_t* length, uint32_t* offsets, uint32_t offsetCapacity) {
  const uint32_t capacity = *length;
  *fieldCount = 0;
  *length = 0;
  uint16_t item = *firstItem;
  // An empty buffer has no room even for the reader's closing NUL.
  if (item == 0 || capacity == 0) return 0;

  MemoItemTarget target;
  // Where the walks of this call found the item segments: each walk goes
  // straight to the segments near its item instead of over all before it.
  MemoChainCache chain;
  target.chain = &chain;
  ChunkRequest request;
  MakeRequest(request, "cmem", REQ_MEMO_ITEM, &target);
  // A chain that leads back to an item already read ends there, as at 0.
  std::bitset<65536> visited;
  uint8_t* block = reinterpret_cast<uint8_t*>(buffer);
  for (;;) {
    if (visited[item]) return 0;
    visited[item] = true;
    target.itemNumber = item;
    target.fieldCount = 0;
    target.buffer = block + *length;
    target.length = capacity - *length;
    target.offsets = offsets + *fieldCount;
    target.offsetCapacity = offsetCapacity > *fieldCount ? offsetCapacity - *fieldCount : 0;
    target.nextItem = 0;
    if (ScanAviFile(path, &request, 1) != ST_OK) return 0;

    *fieldCount = static_cast<uint16_t>(*fieldCount + target.fieldCount);
    *length += target.length;
    if (*length < capacity) block[(*length)++] = 0;
    if (*length >= capacity) return 0;
    item = target.nextItem;
    if (item == 0) return 0;
  }
}

}  // namespace

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBC(const char* path,
                                                                  const uint16_t* firstItem,
                                                                  uint16_t* fieldCount,
                                                                  char* buffer, uint32_t* length,
                                                                  uint32_t* offsets) {
  return ReadChain(path, firstItem, fieldCount, buffer, length, offsets,
                   AVIMEMO_MAX_FIELD_OFFSETS);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBCEx(
    const char* path, const uint16_t* firstItem, uint16_t* fieldCount, char* buffer,
    uint32_t* length, uint32_t* offsets, uint32_t offsetCapacity) {
  return ReadChain(path, firstItem, fieldCount, buffer, length, offsets, offsetCapacity);
}
