// The barcode chain as the one-walk-per-item rule gives it: every walk from
// the file's start over every segment before its item, nothing remembered
// between walks.  The export must give exactly this for every file; the fuzz
// target and the work-bound test compare the two.  Same arguments as
// GetAVIZMetaRootFileBCEx.
#pragma once

#include <bitset>
#include <cstdint>

#include "core/walker.h"
#include "memo/memo_item.h"

namespace avimemo_fuzz {

inline void ReadChainByFullWalks(const char* path, uint16_t item, uint16_t* fieldCount,
                                 char* buffer, uint32_t* length, uint32_t* offsets,
                                 uint32_t offsetCapacity) {
  const uint32_t capacity = *length;
  *fieldCount = 0;
  *length = 0;
  if (item == 0 || capacity == 0) return;
  avimemo::MemoItemTarget target;
  avimemo::ChunkRequest request;
  avimemo::MakeRequest(request, "cmem", avimemo::REQ_MEMO_ITEM, &target);
  std::bitset<65536> visited;
  uint8_t* block = reinterpret_cast<uint8_t*>(buffer);
  while (item != 0 && !visited[item]) {
    visited[item] = true;
    target.itemNumber = item;
    target.fieldCount = 0;
    target.buffer = block + *length;
    target.length = capacity - *length;
    target.offsets = offsets + *fieldCount;
    target.offsetCapacity = offsetCapacity > *fieldCount ? offsetCapacity - *fieldCount : 0;
    target.nextItem = 0;
    target.chain = nullptr;
    if (avimemo::ScanAviFile(path, &request, 1) != avimemo::ST_OK) return;
    *fieldCount = static_cast<uint16_t>(*fieldCount + target.fieldCount);
    *length += target.length;
    if (*length < capacity) block[(*length)++] = 0;
    if (*length >= capacity) return;
    item = target.nextItem;
  }
}

}  // namespace avimemo_fuzz
