// The memo root segment: item count, character code, two texts, one
// passed-over field and the item table.
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

constexpr uint32_t kMemoTextCap = 2048;

// One entry of the item table, laid out as the public MemoItemEntry.
struct ItemEntry {
  int16_t primary;
  int16_t secondary;
};

struct MemoRootTarget {
  uint16_t* itemCount;
  int16_t* charCode;
  uint16_t* text1Length;
  uint8_t* text1;          // 2048 bytes
  uint16_t* text2Length;
  uint8_t* text2;          // 2048 bytes
  ItemEntry* itemEntries;
  uint32_t entryCapacity;  // the most entries written
};

// The segment at the cursor, inside the memo payload; a null target passes
// over it (its header is read and tested all the same).
Status ReadMemoRoot(Cursor& cursor, const MemoRootTarget* target, uint32_t* pendingRequests);

// One entry of the item table from its four bytes.
ItemEntry DecodeItemEntry(const uint8_t* entryBytes);

}  // namespace avimemo
