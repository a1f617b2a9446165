#include "memo/stride_table.h"

#include "core/stream.h"

namespace avimemo {

bool StridesApplyHere(MemoStrideTable& table, CFile& file, uint32_t memoRemaining,
                      uint32_t riffRemaining) {
  if (!table.usable) return false;
  const MemoItemBase here{file.GetPosition(), memoRemaining, riffRemaining};
  // The first walk to get here sets the base that the later ones must meet.
  if (!table.haveBase) table.base = here;
  table.haveBase = true;
  return here == table.base;
}

void RememberItemStart(MemoStrideTable& table, CFile& file, uint32_t position,
                       uint32_t memoRemaining, uint32_t riffRemaining) {
  if ((position - 1) % MemoStrideTable::kStride != 0) return;
  const uint32_t slot = (position - 1) / MemoStrideTable::kStride;
  if (slot != table.knownSlots || slot >= MemoStrideTable::kSlots) return;
  const uint32_t consumed = table.base.memoRemaining - memoRemaining;
  // Every byte passed over moves the file and both counters alike; if that
  // ever does not hold, nothing more is remembered or used.
  if (table.base.riffRemaining - riffRemaining != consumed ||
      file.GetPosition() - table.base.position != consumed) {
    table.usable = false;
    return;
  }
  table.consumed[slot] = consumed;
  ++table.knownSlots;
}

Status SkipToRememberedItem(const MemoStrideTable& table, CFile& file, uint16_t wanted,
                            uint32_t* position, uint32_t* memoRemaining, uint32_t* chunkRemaining,
                            uint32_t* riffRemaining) {
  *position = 1;
  if (table.knownSlots == 0) return ST_OK;
  uint32_t slot = table.knownSlots - 1;
  if (wanted != 0 && (wanted - 1u) / MemoStrideTable::kStride < slot)
    slot = (wanted - 1u) / MemoStrideTable::kStride;
  const uint32_t consumed = table.consumed[slot];
  Status st = SkipBytes(file, consumed, riffRemaining);
  if (st != ST_OK) return st;
  *memoRemaining -= consumed;
  *chunkRemaining -= consumed;
  *position = 1 + slot * MemoStrideTable::kStride;
  return ST_OK;
}

}  // namespace avimemo
