// What a lister of every item segment of a memo (memo_chunk.h's ItemLister)
// is handed: how many items to list, and the buffers an item's read lays a
// barcode record out in, kept from one movie to the next by whoever owns
// the listing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/zeroed_array.h"
#include "memo/memo_item.h"

namespace avimemo {

// One listing's items and the buffers it reads them with, kept from one
// movie to the next.
struct ItemListing {
  ItemListing();

  uint16_t wanted = 0;  // in: list items 1 .. wanted

  // A barcode record is at most one item segment long (its length field is
  // 16 bits), and laying it out at most doubles it (one NUL per field), so a
  // buffer of this size never fills.
  static constexpr uint32_t kBufferCap = 2 * 65536 + 64;
  ZeroedArray<uint8_t> buffer;
  ZeroedArray<uint32_t> offsets;
};

// The fields that a layout begun into target: each runs from its offset to
// the NUL before the next one's, the last to the end of what was stored.
std::vector<std::string> LaidOutFields(const MemoItemTarget& target, uint32_t started);

}  // namespace avimemo
