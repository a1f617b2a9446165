// What the walks of one barcode-chain call learn about where the item
// segments of the memo chunk begin, so that the walk for item k need not
// pass over items 1 to k - 1 once more: without it a chain of n items costs
// n * n / 2 segment reads.
//
// The file is the same for every walk of the call, and so is everything a
// walk does before it reaches item segment 1.  Starting at a remembered
// segment with the counters it had there is therefore what passing over the
// segments before it would have done: the results do not change, only the
// reads.  (How a walk gets to the memo sub-chunk itself is the walker's
// resumption hook, api/chain_resumption.h.)
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

// Where a walk stood at item segment 1.
struct MemoItemBase {
  uint64_t position = 0;
  uint32_t memoRemaining = 0;
  uint32_t riffRemaining = 0;

  bool operator==(const MemoItemBase& o) const {
    return position == o.position && memoRemaining == o.memoRemaining &&
           riffRemaining == o.riffRemaining;
  }
};

struct MemoStrideTable {
  // Every kStride-th item start is kept (items 1, 1 + kStride, ...): a walk
  // passes over fewer than kStride segments from the nearest one.
  static constexpr uint32_t kStride = 16;
  static constexpr uint32_t kSlots = 65536 / kStride;

  bool haveBase = false;  // item 1 has been reached by a walk of this call
  bool usable = true;     // false once the counters did not move as expected
  MemoItemBase base;      // where the first such walk stood there
  uint32_t knownSlots = 0;        // slots 0 .. knownSlots - 1 are known
  uint32_t consumed[kSlots] = {}; // bytes from item 1 to item 1 + kStride * slot
};

// The walk stands at item segment 1, the cursor inside the memo payload.  Returns whether the starts that earlier
// walks of the call remembered hold for this walk: they do when it reached
// item 1 at the same place with the same counters.
bool StridesApplyHere(MemoStrideTable& table, const Cursor& cursor);

// Before the segment at position: keeps its start when it is the next
// stride point not yet known.
void RememberItemStart(MemoStrideTable& table, const Cursor& cursor, uint32_t position);

// Moves from item 1 to the remembered start nearest below the wanted item
// (0 wants none: all are passed over) and sets *position to that start's.
Status SkipToRememberedItem(const MemoStrideTable& table, Cursor& cursor, uint16_t wanted,
                            uint32_t* position);

}  // namespace avimemo
