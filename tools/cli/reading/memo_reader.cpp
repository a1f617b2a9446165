#include "reading/memo_reader.h"

#include <vector>

#include "reading/buffered_movie.h"
#include "reading/memo_chains.h"
#include "platform/native_path.h"

namespace avimemo_cli {

namespace {

bool IsZero(const avimemo::ItemEntry& entry) { return entry.primary == 0 && entry.secondary == 0; }

}  // namespace

int32_t ReadMemo(const std::string& path, MemoScratch& scratch, MovieInfo& movie) {
  // Its two walks on one open, as the tool's reading of a movie makes them.
  const NativePath native(path);
  BufferedMovie held(native.Movie());
  MovieFile file(held);
  return ReadMemo(avimemo::MovieSource{native.Movie(), &file}, scratch, movie);
}

int32_t ReadMemo(const avimemo::MovieSource& source, MemoScratch& scratch, MovieInfo& movie) {
  const avimemo::MemoListing& listing = scratch.listing;
  // What was read before a walk failed is kept, with its status.
  const int32_t st = avimemo::ListMemo(source, scratch.listing);
  if (!listing.hasRoot) return st;
  movie.hasMemo = true;
  Memo& memo = movie.memo;
  memo.itemCount = listing.itemCount;
  memo.charCode = listing.charCode;
  memo.text1 = listing.text1;
  memo.text2 = listing.text2;
  const std::vector<avimemo::ListedItem>& found = listing.items.items;
  // Items past the last one the file holds anything for are only counted:
  // a root may declare 65,535 items in a few bytes.
  uint32_t held = static_cast<uint32_t>(found.size());
  for (uint32_t n = listing.itemCount; n > held; --n) {
    if (!IsZero(listing.entries[n - 1])) {
      held = n;
      break;
    }
  }
  memo.itemsNotInFile = listing.itemCount - held;
  memo.items.reserve(held);
  for (uint32_t n = 1; n <= held; ++n) {
    MemoItem item;
    item.number = static_cast<uint16_t>(n);
    item.entry = MemoItemEntry{listing.entries[n - 1].primary, listing.entries[n - 1].secondary};
    if (n <= found.size()) {
      const avimemo::ListedItem& listed = found[n - 1];
      item.found = true;
      item.nextItem = listed.nextItem;
      item.barcode = listed.laidOut;
      item.fieldCount = listed.fieldCount;
      item.fields = listed.fields;
    }
    memo.items.push_back(item);
  }
  // Only items that exist take part in chains.
  memo.chains = FindChains(std::vector<MemoItem>(memo.items.begin(),
                                                 memo.items.begin() + found.size()));
  return st;
}

}  // namespace avimemo_cli
