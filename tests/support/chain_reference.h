// The barcode chain as the one-walk-per-item rule gives it: every walk from
// the file's start over every segment before its item, nothing remembered
// between walks.  The export remembers where earlier walks of a call met the
// memo and its items; it must give exactly this for every file, which the
// fuzz target and the work-bound test check.  Same arguments as
// GetAVIZMetaRootFileBCEx.
#pragma once

#include <cstdint>
#include <vector>

#include "api/movie_readers.h"
#include "core/walker.h"
#include "memo/memo_item.h"

namespace avimemo_test {

inline void ReadChainByFullWalks(const char* path, uint16_t item, uint16_t* fieldCount,
                                 char* buffer, uint32_t* length, uint32_t* offsets,
                                 uint32_t offsetCapacity) {
  using namespace avimemo;
  const uint32_t capacity = *length;
  *fieldCount = 0;
  *length = 0;
  if (item == 0 || capacity == 0) return;
  MemoItemTarget target;
  ChunkRequest request;
  request = ChunkRequest{REQ_MEMO_ITEM, &target};
  std::vector<bool> visited(65536, false);
  while (item != 0 && !visited[item]) {
    visited[item] = true;
    target.itemNumber = item;
    target.fieldCount = 0;
    target.buffer = reinterpret_cast<uint8_t*>(buffer) + *length;
    target.length = capacity - *length;
    target.offsets = offsets + *fieldCount;
    target.offsetCapacity = offsetCapacity > *fieldCount ? offsetCapacity - *fieldCount : 0;
    target.nextItem = 0;
    target.fieldRoom = 65535u - *fieldCount;
    target.fieldsRefused = false;
    if (ScanAviFile(path, &request, 1, MovieWalk()) != ST_OK || target.fieldsRefused) return;
    *fieldCount = static_cast<uint16_t>(*fieldCount + target.fieldCount);
    *length += target.length;
    if (*length < capacity) buffer[(*length)++] = 0;
    if (*length >= capacity) return;
    item = target.nextItem;
  }
}

}  // namespace avimemo_test
