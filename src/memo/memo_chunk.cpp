#include "memo/memo_chunk.h"

#include "core/byte_order.h"
#include "core/stream.h"
#include "memo/memo_chain_cache.h"
#include "memo/memo_io.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"

namespace avimemo {
namespace {

// Runs one segment reader and debits the private area's counter by what it
// consumed of the memo payload.
template <typename Reader>
Status RunSegment(Reader reader, uint32_t* memoRemaining, uint32_t* chunkRemaining) {
  uint32_t before = *memoRemaining;
  Status st = reader();
  *chunkRemaining -= before - *memoRemaining;
  return st;
}

// The walk stands at item segment 1.  Returns whether the starts that earlier
// walks of the call remembered hold for this walk: they do when it reached
// item 1 at the same place with the same counters.
bool ChainApplies(MemoChainCache& chain, CFile& file, uint32_t memoRemaining,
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

// Before the segment at position: keeps its start when it is the next
// stride point not yet known.
void RememberStart(MemoChainCache& chain, CFile& file, uint32_t position, uint32_t memoRemaining,
                   uint32_t riffRemaining) {
  if ((position - 1) % MemoChainCache::kStride != 0) return;
  const uint32_t slot = (position - 1) / MemoChainCache::kStride;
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

// Moves from item 1 to the remembered start nearest below the wanted item
// (0 wants none: all are passed over) and returns that start's position.
Status SkipToRememberedStart(const MemoChainCache& chain, CFile& file, uint16_t wanted,
                             uint32_t* position, uint32_t* memoRemaining,
                             uint32_t* chunkRemaining, uint32_t* riffRemaining) {
  *position = 1;
  if (chain.knownSlots == 0) return ST_OK;
  uint32_t slot = chain.knownSlots - 1;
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

}  // namespace

Status ReadMemoChunk(CFile& file, const MemoIndexPair* pair, const ChunkRequest* requests,
                     uint32_t* chunkRemaining, uint32_t* riffRemaining,
                     uint32_t* pendingRequests) {
  uint8_t field[5];
  Status st = ReadField4(file, field, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  uint32_t memoRemaining = ReadLE32(field);

  if (pair->rootIndex != -1 || pair->itemIndex != -1) {
    st = RunSegment(
        [&] {
          return ReadMemoRoot(file, pair->rootIndex, requests, &memoRemaining, riffRemaining,
                              pendingRequests);
        },
        &memoRemaining, chunkRemaining);
    if (st == ST_OK && pair->itemIndex != -1) {
      const MemoItemTarget* target =
          static_cast<const MemoItemTarget*>(requests[pair->itemIndex].target);
      // Item segments carry no number: theirs is their position after the root.
      uint32_t position = 1;
      MemoChainCache* chain = target->chain;
      if (chain != nullptr && memoRemaining != 0 &&
          ChainApplies(*chain, file, memoRemaining, *riffRemaining)) {
        st = SkipToRememberedStart(*chain, file, target->itemNumber, &position, &memoRemaining,
                                   chunkRemaining, riffRemaining);
      } else {
        chain = nullptr;
      }
      for (; memoRemaining != 0 && st == ST_OK; ++position) {
        if (chain != nullptr) RememberStart(*chain, file, position, memoRemaining, *riffRemaining);
        bool wanted = position == target->itemNumber;
        st = RunSegment(
            [&] {
              return ReadMemoItem(file, wanted ? pair->itemIndex : -1,
                                  wanted ? requests : nullptr, &memoRemaining, riffRemaining,
                                  pendingRequests);
            },
            &memoRemaining, chunkRemaining);
        if (wanted) break;
      }
    }
    // A segment that does not fit in the payload ends the memo: what is
    // left of the payload is passed over.
    if (st == ST_MEMO_OVERRUN) st = ST_OK;
    if (st != ST_OK) return st;
  }

  if (memoRemaining == 0) return ST_OK;
  st = SkipBytes(file, memoRemaining, riffRemaining);
  if (st == ST_OK) *chunkRemaining -= memoRemaining;
  return st;
}

}  // namespace avimemo
