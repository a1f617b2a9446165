/*
 * Lets repeated walks over one run of memo items jump close to a wanted item instead of passing
 * over each segment from item 1. ChainAppliesHere has to come first, since it sets the base that
 * RememberItemStart measures from and SkipToRememberedItem skips from. Slot s holds the byte
 * distance from that base to item 1 + s * kStride.
 */
#include "memo/memo_chain_cache.h"

#include "core/stream.h"

namespace avimemo {

bool ChainAppliesHere(MemoChainCache& chain, CFile& file, uint32_t memoRemaining,
                      uint32_t riffRemaining) {
  if (!chain.usable) return false;
  const uint64_t position = file.GetPosition();
  if (!chain.haveBase) {
    chain.haveBase = true;
    chain.basePosition = position;
    chain.baseMemoRemaining = memoRemaining;
    chain.baseRiffRemaining = riffRemaining;
    return true;
  }
  return position == chain.basePosition && memoRemaining == chain.baseMemoRemaining &&
         riffRemaining == chain.baseRiffRemaining;
}

void RememberItemStart(MemoChainCache& chain, CFile& file, uint32_t position,
                       uint32_t memoRemaining, uint32_t riffRemaining) {
  if ((position - 1) % MemoChainCache::kStride != 0) return;
  const uint32_t slot = (position - 1) / MemoChainCache::kStride;
  // Slots fill in order without gaps, so a start that is already known, or that would leave a gap,
  // adds nothing.
  if (slot != chain.knownSlots || slot >= MemoChainCache::kSlots) return;
  const uint32_t consumed = chain.baseMemoRemaining - memoRemaining;
  // Every byte passed over moves the file and both counters alike; if that
  // ever does not hold, nothing more is remembered or used.
  if (chain.baseRiffRemaining - riffRemaining != consumed ||
      file.GetPosition() - chain.basePosition != consumed) {
    chain.usable = false;
    return;
  }
  chain.consumed[slot] = consumed;
  ++chain.knownSlots;
}

Status SkipToRememberedItem(const MemoChainCache& chain, CFile& file, uint16_t wanted,
                            uint32_t* position, uint32_t* memoRemaining, uint32_t* chunkRemaining,
                            uint32_t* riffRemaining) {
  *position = 1;
  if (chain.knownSlots == 0) return ST_OK;
  uint32_t slot = chain.knownSlots - 1;
  // Item n is reached from slot (n - 1) / kStride: were the stride 16, item 40 would start from
  // slot 2, which is item 33. No item has number 0, so that request takes the furthest known slot.
  if (wanted != 0 && (wanted - 1u) / MemoChainCache::kStride < slot)
    slot = (wanted - 1u) / MemoChainCache::kStride;
  const uint32_t consumed = chain.consumed[slot];
  Status st = SkipBytes(file, consumed, riffRemaining);
  if (st != ST_OK) return st;
  *memoRemaining -= consumed;
  *chunkRemaining -= consumed;
  *position = 1 + slot * MemoChainCache::kStride;
  return ST_OK;
}

}  // namespace avimemo
