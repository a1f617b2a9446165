#include "memo/memo_chunk.h"

#include "memo/memo_io.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "memo/stride_table.h"

namespace avimemo {
namespace {

// The item walk: every segment before the wanted one passed over, the
// wanted one read.  Item segments carry no number: theirs is their position
// after the root.
Status WalkToItem(Cursor& cursor, MemoItemTarget& target, MemoStrideTable* strides,
                  uint32_t* pendingRequests) {
  uint32_t position = 1;
  Status st = ST_OK;
  if (strides != nullptr && cursor.Left() != 0 && StridesApplyHere(*strides, cursor)) {
    st = SkipToRememberedItem(*strides, cursor, target.itemNumber, &position);
  } else {
    strides = nullptr;
  }
  for (; cursor.Left() != 0 && st == ST_OK; ++position) {
    if (strides != nullptr) RememberItemStart(*strides, cursor, position);
    const bool wanted = position == target.itemNumber;
    st = ReadMemoItem(cursor, wanted ? &target : nullptr, pendingRequests);
    if (wanted) break;
  }
  return st;
}

}  // namespace

Status ReadMemoChunk(Cursor& cursor, const MemoRootTarget* root, MemoItemTarget* item,
                     uint32_t* pendingRequests, const MemoContext& context) {
  uint32_t size = 0;
  Status st = cursor.ReadSubChunkSize(&size);
  if (st != ST_OK) return st;

  Cursor::Chunk memo(cursor, size);
  if (root != nullptr || item != nullptr) {
    st = ReadMemoRoot(cursor, root, pendingRequests);
    if (st == ST_OK && item != nullptr) {
      st = context.listing != nullptr && context.lister != nullptr
               ? context.lister(cursor, *context.listing, pendingRequests)
               : WalkToItem(cursor, *item, context.strides, pendingRequests);
    }
    // A segment that does not fit in the payload ends the memo: what is
    // left of the payload is passed over.
    if (st == ST_MEMO_OVERRUN) st = ST_OK;
    if (st != ST_OK) return st;
  }
  return cursor.Skip(memo.Left());
}

}  // namespace avimemo
