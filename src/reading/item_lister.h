// Every item segment of a memo, each as the walk for that item alone would
// read it, in one pass of the memo container.
//
// The walk for item k passes over items 1 to k - 1, reading their headers
// only, and reads item k.  Here the pass goes over every segment as those
// walks pass over it, and at each segment's start the segment is read as
// its own walk reads it, from a file of its own standing there with the
// same counters: what that read gives is what item k's walk gives, whether
// it reads the item, fails in it (a data block longer than its segment), or
// meets the memo's end.  A pass over a segment that fails, or runs past the
// memo, is where every later walk stops too.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cursor.h"
#include "memo/item_listing.h"
#include "reading/export_reading.h"
#include "reading/movie_bytes.h"

namespace avimemo {

// The listing the lister fills: handed to the memo container as its
// ItemListing (memo/memo_chunk.h), with the bytes the reading holds.
struct EveryItemListing : ItemListing {
  explicit EveryItemListing(MovieBytes& movie) : bytes(movie) {}
  MovieBytes& bytes;
  std::vector<ItemWalk> read;  // out: items 1 .. as their walks read them
  // How the pass ended: the memo's end (ST_OK), a pass that failed (its
  // status), or a segment past the memo's end (ST_OK as well).  The walks
  // for items after the last one read end as the walk that holds this
  // listing goes on from there.
  Status passStatus = ST_OK;
};

// An ItemLister (memo/memo_chunk.h); listing is an EveryItemListing.  Serves
// no request: the walk that holds it goes on as the walk for an item the
// memo lacks.
Status ListEveryItem(Cursor& cursor, ItemListing& listing, uint32_t* pendingRequests);

}  // namespace avimemo
