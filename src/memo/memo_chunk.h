// The memo sub-chunk "cmem": a root segment followed by item segments,
// numbered by position from 1.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace avimemo {

struct ItemListing;
struct MemoStrideTable;

// Reads items 1 .. listing.wanted in place of the one item that a request
// names (memo/item_listing.h).
using ItemLister = Status (*)(CFile& file, ItemListing& listing, uint32_t* memoRemaining,
                              uint32_t* chunkRemaining, uint32_t* riffRemaining,
                              uint32_t* pendingRequests);

// What the container of one walk is handed beside its requests.
struct MemoContext {
  // Optional, for a walk of a barcode-chain call: where the walks of the
  // call found item segments (memo/stride_table.h).
  MemoStrideTable* strides = nullptr;
  // Optional: with an item request, the walk stands for one item walk per
  // item, and lister reads items 1 .. listing->wanted into the listing in
  // place of the item that the request names.  Handed in rather than called
  // by name, so that the shipped library, which never lists, holds no lister.
  ItemListing* listing = nullptr;
  ItemLister lister = nullptr;
};

// The six-argument form with a context: pair says which requests to serve
// (either index may be -1).
Status ReadMemoChunk(CFile& file, const MemoIndexPair* pair, const ChunkRequest* requests,
                     uint32_t* chunkRemaining, uint32_t* riffRemaining,
                     uint32_t* pendingRequests, const MemoContext& context = MemoContext());

}  // namespace avimemo
