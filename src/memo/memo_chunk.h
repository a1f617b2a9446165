// The memo sub-chunk "cmem": a root segment followed by item segments,
// numbered by position from 1.
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

struct ItemListing;
struct MemoItemTarget;
struct MemoRootTarget;
struct MemoStrideTable;

// Reads items 1 .. listing.wanted in place of the one item that a request
// names (memo/item_listing.h); the cursor stands at item segment 1.
using ItemLister = Status (*)(Cursor& cursor, ItemListing& listing, uint32_t* pendingRequests);

// What the container of one walk is handed beside its targets.
struct MemoContext {
  // Optional, for a walk of a barcode-chain call: where the walks of the
  // call found item segments (memo/stride_table.h).
  MemoStrideTable* strides = nullptr;
  // Optional: with an item target, the walk stands for one item walk per
  // item, and lister reads items 1 .. listing->wanted into the listing in
  // place of the item that the target names.  Handed in rather than called
  // by name, so that the shipped library, which never lists, holds no lister.
  ItemListing* listing = nullptr;
  ItemLister lister = nullptr;
};

// The sub-chunk at the cursor (at its size field), inside the private area.
// root and item: the targets to serve; either or both may be null.
Status ReadMemoChunk(Cursor& cursor, const MemoRootTarget* root, MemoItemTarget* item,
                     uint32_t* pendingRequests, const MemoContext& context = MemoContext());

}  // namespace avimemo
