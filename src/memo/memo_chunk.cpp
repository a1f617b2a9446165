#include "memo/memo_chunk.h"

#include "core/stream.h"
#include "memo/memo_io.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "memo/stride_table.h"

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

// The item walk: every segment before the wanted one passed over, the
// wanted one read.  Item segments carry no number: theirs is their position
// after the root.
Status WalkToItem(CFile& file, int32_t itemIndex, const ChunkRequest* requests,
                  MemoStrideTable* strides, uint32_t* memoRemaining, uint32_t* chunkRemaining,
                  uint32_t* riffRemaining, uint32_t* pendingRequests) {
  const MemoItemTarget* target = static_cast<const MemoItemTarget*>(requests[itemIndex].target);
  uint32_t position = 1;
  Status st = ST_OK;
  if (strides != nullptr && *memoRemaining != 0 &&
      StridesApplyHere(*strides, file, *memoRemaining, *riffRemaining)) {
    st = SkipToRememberedItem(*strides, file, target->itemNumber, &position, memoRemaining,
                              chunkRemaining, riffRemaining);
  } else {
    strides = nullptr;
  }
  for (; *memoRemaining != 0 && st == ST_OK; ++position) {
    if (strides != nullptr)
      RememberItemStart(*strides, file, position, *memoRemaining, *riffRemaining);
    bool wanted = position == target->itemNumber;
    st = RunSegment(
        [&] {
          return ReadMemoItem(file, wanted ? itemIndex : -1, wanted ? requests : nullptr,
                              memoRemaining, riffRemaining, pendingRequests);
        },
        memoRemaining, chunkRemaining);
    if (wanted) break;
  }
  return st;
}

}  // namespace

Status ReadMemoChunk(CFile& file, const MemoIndexPair* pair, const ChunkRequest* requests,
                     uint32_t* chunkRemaining, uint32_t* riffRemaining,
                     uint32_t* pendingRequests, const MemoContext& context) {
  uint32_t memoRemaining = 0;
  Status st = ReadSubChunkSize(file, &memoRemaining, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;

  if (pair->rootIndex != -1 || pair->itemIndex != -1) {
    st = RunSegment(
        [&] {
          return ReadMemoRoot(file, pair->rootIndex, requests, &memoRemaining, riffRemaining,
                              pendingRequests);
        },
        &memoRemaining, chunkRemaining);
    if (st == ST_OK && pair->itemIndex != -1) {
      st = context.listing != nullptr && context.lister != nullptr
               ? context.lister(file, *context.listing, &memoRemaining, chunkRemaining,
                                riffRemaining, pendingRequests)
               : WalkToItem(file, pair->itemIndex, requests, context.strides, &memoRemaining,
                            chunkRemaining, riffRemaining, pendingRequests);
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
