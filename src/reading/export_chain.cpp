#include "reading/export_chain.h"

#include <bitset>

namespace avimemo {

ChainResult ExportChain(const ItemWalks& items, uint16_t firstItem, uint32_t capacity,
                        uint32_t offsetCapacity) {
  ChainResult r;
  uint16_t item = firstItem;
  if (item == 0 || capacity == 0) return r;
  std::bitset<65536> visited;
  while (item != 0 && !visited[item]) {
    visited[item] = true;
    const bool listed = item <= items.items.size();
    const ItemWalk* walk = listed ? &items.items[item - 1] : nullptr;
    // A walk that fails ends the chain with the totals before it.
    const Status status = !listed ? items.laterStatus
                          : walk->status != ST_OK ? walk->status
                          : walk->served          ? ST_OK
                                                  : items.laterStatus;
    if (status != ST_OK) return r;
    // Not found, or no barcode record: the item's length stays what it was
    // given, the rest of the buffer, and the chain ends at the capacity.
    if (!listed || !walk->served || !walk->laidOut) {
      r.length = capacity;
      return r;
    }
    // A string past the 65,535th can be neither counted nor asked for.
    if (walk->fieldCount > 65535u - r.fieldCount) return r;
    uint32_t at = 0;
    for (size_t j = 0; j < walk->fields.size(); ++j) {
      const uint32_t index = r.fieldCount + static_cast<uint32_t>(j);
      if (index < offsetCapacity) r.offsets.emplace_back(index, at);
      if (j > 0) r.block.push_back('\0');
      r.block += walk->fields[j];
      at += static_cast<uint32_t>(walk->fields[j].size()) + 1;
    }
    r.fieldCount = static_cast<uint16_t>(r.fieldCount + walk->fieldCount);
    r.length = static_cast<uint32_t>(r.block.size());
    if (r.length < capacity) {
      r.block.push_back('\0');
      ++r.length;
    }
    if (r.length >= capacity) return r;
    item = walk->nextItem;
  }
  return r;
}

}  // namespace avimemo
