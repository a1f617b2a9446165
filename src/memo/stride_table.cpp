#include "memo/stride_table.h"

namespace avimemo {

bool StridesApplyHere(MemoStrideTable& table, const Cursor& cursor) {
  if (!table.usable) return false;
  const MemoItemBase here{cursor.File().GetPosition(), cursor.Left(), cursor.Riff()};
  // The first walk to get here sets the base that the later ones must meet.
  if (!table.haveBase) table.base = here;
  table.haveBase = true;
  return here == table.base;
}

void RememberItemStart(MemoStrideTable& table, const Cursor& cursor, uint32_t position) {
  if ((position - 1) % MemoStrideTable::kStride != 0) return;
  const uint32_t slot = (position - 1) / MemoStrideTable::kStride;
  if (slot != table.knownSlots || slot >= MemoStrideTable::kSlots) return;
  const uint32_t consumed = table.base.memoRemaining - cursor.Left();
  // Every byte passed over moves the file and both counters alike; if that
  // ever does not hold, nothing more is remembered or used.
  if (table.base.riffRemaining - cursor.Riff() != consumed ||
      cursor.File().GetPosition() - table.base.position != consumed) {
    table.usable = false;
    return;
  }
  table.consumed[slot] = consumed;
  ++table.knownSlots;
}

Status SkipToRememberedItem(const MemoStrideTable& table, Cursor& cursor, uint16_t wanted,
                            uint32_t* position) {
  *position = 1;
  if (table.knownSlots == 0) return ST_OK;
  uint32_t slot = table.knownSlots - 1;
  if (wanted != 0 && (wanted - 1u) / MemoStrideTable::kStride < slot)
    slot = (wanted - 1u) / MemoStrideTable::kStride;
  Status st = cursor.Skip(table.consumed[slot]);
  if (st != ST_OK) return st;
  *position = 1 + slot * MemoStrideTable::kStride;
  return ST_OK;
}

}  // namespace avimemo
