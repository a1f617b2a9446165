// A memo item segment: the next item of its chain and, when its data block
// is a barcode record, the record's fields.
#pragma once

#include <cstdint>

#include "core/cursor.h"
#include "memo/barcode_layout.h"

namespace avimemo {

struct MemoItemTarget {
  uint16_t itemNumber;      // in: which item segment, 1 = first after the root
  uint16_t fieldCount;      // out: fields the record declares
  uint8_t* buffer;          // in: receives the fields, NUL-separated
  uint32_t length;          // in: capacity of buffer (at least 1); out: bytes stored
  uint32_t* offsets;        // in: receives each started field's offset
  uint16_t nextItem;        // out: next item of the chain, 0 for none
  uint32_t offsetCapacity;  // in: the most offsets written
  // in: the most fields the record may declare.  A record that declares
  // more is not laid out: fieldCount, length, buffer and offsets keep their
  // values, and fieldsRefused is set.
  uint32_t fieldRoom = 65535;
  bool fieldsRefused = false;  // out
};

// The segment at the cursor, inside the memo payload: read into target,
// or passed over (its header read) when target is null.
Status ReadMemoItem(Cursor& cursor, MemoItemTarget* target, uint32_t* pendingRequests);

// What the read of a wanted segment found beyond what its target shows.
struct ItemReading {
  bool headerRead = false;  // the header and its extension were read: nextItem is written
  LayoutResult layout = LayoutResult::kNotLaidOut;
  uint32_t fieldsStarted = 0;  // when laid out: the fields begun
};

// ReadMemoItem of the wanted segment into target, telling what it found.
Status ReadWantedItem(Cursor& cursor, MemoItemTarget& target, uint32_t* pendingRequests,
                      ItemReading& reading);

}  // namespace avimemo
