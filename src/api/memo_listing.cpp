#include "api/memo_listing.h"

#include <algorithm>

#include "api/chain_resumption.h"
#include "api/movie_readers.h"
#include "core/request.h"
#include "core/walker.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"

namespace avimemo {
namespace {

constexpr int16_t kNoCharCode = -1;  // no code the root reader writes

// The root as its export reads it, remembering where the walk met the memo.
void ListRoot(const MovieSource& source, MemoListing& listing, ChainResumption& resumption) {
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = kNoCharCode;
  // A text whose read fails is not written but keeps its declared length:
  // zeros then, never what an earlier movie left in the buffer; the same
  // for the entries.
  std::fill(listing.text1Buffer.begin(), listing.text1Buffer.end(), 0);
  std::fill(listing.text2Buffer.begin(), listing.text2Buffer.end(), 0);
  std::fill(listing.entries.begin(), listing.entries.begin() + listing.entriesWritten,
            ItemEntry{0, 0});
  MemoRootTarget root{&count,
                      &code,
                      &length1,
                      listing.text1Buffer.data(),
                      &length2,
                      listing.text2Buffer.data(),
                      listing.entries.data(),
                      static_cast<uint32_t>(listing.entries.size())};
  const ChunkRequest request{REQ_MEMO_ROOT, &root};
  // The export's status never reaches its caller; what was written counts.
  listing.rootStatus = WalkMovie(source, &request, 1, MovieWalk(nullptr, &resumption));
  listing.entriesWritten = count;
  listing.hasRoot = code != kNoCharCode;
  if (!listing.hasRoot) return;
  // A text whose read failed keeps its declared, uncapped length.
  length1 = std::min<uint16_t>(length1, static_cast<uint16_t>(kMemoTextCap));
  length2 = std::min<uint16_t>(length2, static_cast<uint16_t>(kMemoTextCap));
  listing.itemCount = count;
  listing.charCode = code;
  listing.text1.assign(reinterpret_cast<const char*>(listing.text1Buffer.data()), length1);
  listing.text2.assign(reinterpret_cast<const char*>(listing.text2Buffer.data()), length2);
}

}  // namespace

MemoListing::MemoListing()
    : entries(AVIMEMO_MAX_ITEM_ENTRIES), text1Buffer(kMemoTextCap), text2Buffer(kMemoTextCap) {}

Status ListMemo(const MovieSource& source, MemoListing& listing) {
  listing.hasRoot = false;
  listing.rootStatus = ST_OK;
  listing.itemCount = 0;
  listing.charCode = 0;
  listing.text1.clear();
  listing.text2.clear();
  listing.items.items.clear();
  ChainResumption resumption;
  ListRoot(source, listing, resumption);
  if (!listing.hasRoot || listing.itemCount == 0) return ST_OK;

  // The walk for item 1, which goes on to read every item after it.
  // (The container reads the items into the listing, not into this target.)
  MemoItemTarget first{1, 0, listing.items.buffer.data(), ItemListing::kBufferCap,
                       listing.items.offsets.data(), 0,
                       static_cast<uint32_t>(listing.items.offsets.size())};
  const ChunkRequest request{REQ_MEMO_ITEM, &first};
  listing.items.wanted = listing.itemCount;
  ReaderContext context;
  context.memo.listing = &listing.items;
  context.memo.lister = ListItems;
  return WalkMovie(source, &request, 1, MovieWalk(&context, &resumption));
}

Status ListMemo(const MoviePath& path, MemoListing& listing) {
  return ListMemo(MovieSource{path}, listing);
}

}  // namespace avimemo
