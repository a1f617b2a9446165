// A movie's memo listed the slow way, from what the walks show: the root
// through GetAVIZMetaRootFileEx, then one walk per item from the file's
// start, each made twice with nextItem preset to two different values to
// tell whether the walk read the item's header (only then is nextItem
// written).  avimemo::ListMemo must give exactly this; the fuzz target and
// the listing's unit test compare the two.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "api/memo_listing.h"
#include "api/movie_readers.h"
#include "avimemo.h"
#include "core/walker.h"
#include "memo/memo_item.h"

namespace avimemo_fuzz {

struct ReferenceItem {
  uint16_t nextItem = 0;
  bool laidOut = false;
  uint16_t fieldCount = 0;
  std::vector<std::string> fields;
};

struct ReferenceListing {
  avimemo::Status status = avimemo::ST_OK;
  bool hasRoot = false;
  uint16_t itemCount = 0;
  int16_t charCode = 0;
  std::string text1, text2;
  std::vector<MemoItemEntry> entries;  // itemCount of them
  std::vector<ReferenceItem> items;    // the items found, when no walk failed
};

namespace reference_detail {

constexpr uint32_t kCap = avimemo::ItemListing::kBufferCap;  // never fills
constexpr uint32_t kNoOffset = 0xFFFFFFFFu;

struct ItemWalk {
  avimemo::Status status;
  uint16_t nextItem;
  ReferenceItem item;
};

inline ItemWalk WalkForItem(const char* path, uint16_t number, uint16_t presetNext) {
  std::vector<uint8_t> buffer(kCap);
  std::vector<uint32_t> offsets(AVIMEMO_MAX_FIELD_OFFSETS, kNoOffset);
  avimemo::MemoItemTarget target{number, 0, buffer.data(), kCap, offsets.data(), presetNext,
                                 AVIMEMO_MAX_FIELD_OFFSETS};
  avimemo::ChunkRequest request;
  request = avimemo::ChunkRequest{avimemo::REQ_MEMO_ITEM, &target};
  ItemWalk walk;
  walk.status = avimemo::ScanAviFile(path, &request, 1, avimemo::MovieWalk());
  walk.nextItem = target.nextItem;
  walk.item.nextItem = target.nextItem;
  // A length still at the capacity: no fields were laid out.
  walk.item.laidOut = target.length != kCap;
  if (walk.item.laidOut) {
    walk.item.fieldCount = target.fieldCount;
    uint32_t written = 0;
    while (written < offsets.size() && offsets[written] != kNoOffset) ++written;
    const uint32_t started = std::min<uint32_t>(written, target.fieldCount);
    for (uint32_t j = 0; j < started; ++j) {
      uint32_t begin = offsets[j];
      uint32_t end = j + 1 < started ? offsets[j + 1] - 1 : target.length;
      end = std::min(end, target.length);
      begin = std::min(begin, end);
      walk.item.fields.emplace_back(reinterpret_cast<const char*>(buffer.data()) + begin,
                                    end - begin);
    }
  }
  return walk;
}

}  // namespace reference_detail

inline ReferenceListing ListMemoByWalks(const char* path) {
  using namespace reference_detail;
  ReferenceListing r;
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = -1;
  std::vector<char> text1(AVIMEMO_MEMO_TEXT_CAP, 0), text2(AVIMEMO_MEMO_TEXT_CAP, 0);
  std::vector<MemoItemEntry> entries(AVIMEMO_MAX_ITEM_ENTRIES, MemoItemEntry{0, 0});
  GetAVIZMetaRootFileEx(path, &count, &code, &length1, text1.data(), &length2, text2.data(),
                        entries.data(), AVIMEMO_MAX_ITEM_ENTRIES);
  if (code == -1) return r;
  r.hasRoot = true;
  r.itemCount = count;
  r.charCode = code;
  r.text1.assign(text1.data(), std::min<uint16_t>(length1, AVIMEMO_MEMO_TEXT_CAP));
  r.text2.assign(text2.data(), std::min<uint16_t>(length2, AVIMEMO_MEMO_TEXT_CAP));
  r.entries.assign(entries.begin(), entries.begin() + count);
  for (uint32_t n = 1; n <= count; ++n) {
    const ItemWalk a = WalkForItem(path, static_cast<uint16_t>(n), 0xFFFF);
    const ItemWalk b = WalkForItem(path, static_cast<uint16_t>(n), 0xFFFE);
    if (a.status != avimemo::ST_OK) {
      r.status = a.status;
      break;
    }
    // Item n is missing: so are all after it, and their walks end as its.
    if (a.nextItem == 0xFFFF && b.nextItem == 0xFFFE) break;
    r.items.push_back(a.nextItem != 0xFFFF ? a.item : b.item);
  }
  return r;
}

// Where the listing and the walks part, or "" when they agree.
inline std::string Compare(const avimemo::MemoListing& l, avimemo::Status st,
                           const ReferenceListing& r) {
  if (st != r.status) return "status " + std::to_string(st) + " != " + std::to_string(r.status);
  if (l.hasRoot != r.hasRoot) return "hasRoot";
  if (!r.hasRoot) return "";
  if (l.itemCount != r.itemCount || l.charCode != r.charCode) return "count or code";
  if (l.text1 != r.text1 || l.text2 != r.text2) return "texts";
  for (uint32_t i = 0; i < r.itemCount; ++i) {
    if (l.entries[i].primary != r.entries[i].primary ||
        l.entries[i].secondary != r.entries[i].secondary)
      return "entry " + std::to_string(i);
  }
  // After a failing walk the movie cannot be read: which items came before
  // it is nothing the walks promise.
  if (r.status != avimemo::ST_OK) return "";
  if (l.items.items.size() != r.items.size()) {
    return "items found " + std::to_string(l.items.items.size()) + " != " +
           std::to_string(r.items.size());
  }
  for (size_t i = 0; i < r.items.size(); ++i) {
    const avimemo::ListedItem& a = l.items.items[i];
    const ReferenceItem& b = r.items[i];
    if (a.nextItem != b.nextItem || a.laidOut != b.laidOut || a.fieldCount != b.fieldCount ||
        a.fields != b.fields)
      return "item " + std::to_string(i + 1);
  }
  return "";
}

}  // namespace avimemo_fuzz
