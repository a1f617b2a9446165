// Every item segment of a memo chunk up to a count, each read as the walk
// for that item alone would read it, in one pass of the memo container.
//
// The walk for item n passes over items 1 to n - 1 and reads item n.  Passing
// over a segment consumes exactly what reading it consumed whenever the read
// went well, so item n is read where the read of item n - 1 left off, with
// the counters it left.  A segment that runs past the memo payload ends the
// memo for every later walk as well: none of them finds an item behind it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/zeroed_array.h"
#include "memo/memo_item.h"

namespace avimemo {

struct ListedItem {
  uint16_t nextItem = 0;    // the item that continues this one's chain, 0 for none
  bool laidOut = false;     // its data block is a barcode record whose fields were laid out
  uint16_t fieldCount = 0;  // when laidOut: the fields the record declares
  std::vector<std::string> fields;  // when laidOut: the fields begun, as bytes
  bool overran = false;     // the segment runs past the memo payload
};

// One listing's items and the buffers it reads them with, kept from one
// movie to the next.
struct ItemListing {
  ItemListing();

  uint16_t wanted = 0;            // in: list items 1 .. wanted
  std::vector<ListedItem> items;  // out: items 1 .. in order, up to the first the memo lacks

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

// Called by the memo container in place of its item walk, standing at item
// segment 1 with the cursor inside the memo payload.  Returns the status of
// the first item walk that fails in its own item, else ST_OK; lowers
// pendingRequests by one when the walk for the last wanted item would have
// served its request.
Status ListItems(Cursor& cursor, ItemListing& listing, uint32_t* pendingRequests);

}  // namespace avimemo
