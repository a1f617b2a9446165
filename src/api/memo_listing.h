// A movie's whole memo: the root record as GetAVIZMetaRootFileEx gives it
// and every item as one item walk per item would read it, the way the tool
// shows a memo.
//
// It takes two walks, each opening the file (the source's) once: one for the
// root (which remembers where the memo sub-chunk lies) and one that goes
// straight there and reads every item in one pass (memo/item_listing.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/avimemo.h"
#include "api/movie_source.h"
#include "core/movie_path.h"
#include "core/status.h"
#include "core/zeroed_array.h"
#include "memo/item_listing.h"
#include "memo/memo_root.h"

namespace avimemo {

// One listing's results and buffers; kept from one movie to the next by a
// caller that lists many, so that nothing of one movie shows in the next.
struct MemoListing {
  MemoListing();

  bool hasRoot = false;  // the root walk wrote the item count and character code
  // The root walk's status, which its export would not return: beside a
  // walk of the same movie that went well, a refusal here can only mean
  // that memory ran out meanwhile.
  Status rootStatus = ST_OK;
  uint16_t itemCount = 0;
  int16_t charCode = 0;
  // At most 2048 bytes each; zeros, as long as the length declared, for a
  // text whose read failed.
  std::string text1, text2;
  // entries[0 .. itemCount): what the root walk wrote, zeros where it wrote none.
  ZeroedArray<ItemEntry> entries;
  ItemListing items;  // items 1 .. itemCount, up to the first the memo lacks

  // What the previous root walk may have written, cleared before the next.
  uint16_t entriesWritten = 0;
  ZeroedArray<uint8_t> text1Buffer, text2Buffer;
};

// Lists the memo of path (narrow or wide, as the exports take it) into
// listing.  Returns ST_OK, or the status of the first item walk that fails
// (only while the root declares items); the items are then those read
// before the failure.
Status ListMemo(const MoviePath& path, MemoListing& listing);

// The same over a movie source (movie_source.h).
Status ListMemo(const MovieSource& source, MemoListing& listing);

}  // namespace avimemo
