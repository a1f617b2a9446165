#include "reading/memo_shape.h"

#include <algorithm>

namespace avimemo {

namespace {

bool IsZero(const ItemEntry& entry) { return entry.primary == 0 && entry.secondary == 0; }

// Follows the next-item numbers from start as chain number `chain` (1 and
// up); owner[k]: the chain that holds item k, 0 for none yet.  Each item is
// taken once, so all the chains together cost the number of items.
MemoChain Follow(const std::vector<MemoItem>& items, uint16_t start, uint32_t chain,
                 std::vector<uint32_t>& owner) {
  MemoChain out;
  uint16_t n = start;
  while (n >= 1 && n <= items.size() && owner[n] != chain) {
    if (owner[n] != 0) {
      out.continuesAt = n;
      break;
    }
    owner[n] = chain;
    out.items.push_back(n);
    n = items[n - 1].nextItem;
  }
  return out;
}

}  // namespace

std::vector<MemoChain> FindChains(const std::vector<MemoItem>& items) {
  const size_t n = items.size();
  std::vector<bool> named(n + 1, false);
  for (const MemoItem& item : items) {
    if (item.nextItem >= 1 && item.nextItem <= n && item.nextItem != item.number)
      named[item.nextItem] = true;
  }
  std::vector<uint32_t> owner(n + 1, 0);
  std::vector<MemoChain> chains;
  for (size_t k = 1; k <= n; ++k)
    if (!named[k])
      chains.push_back(Follow(items, static_cast<uint16_t>(k),
                              static_cast<uint32_t>(chains.size() + 1), owner));
  for (size_t k = 1; k <= n; ++k)
    if (owner[k] == 0)
      chains.push_back(Follow(items, static_cast<uint16_t>(k),
                              static_cast<uint32_t>(chains.size() + 1), owner));
  return chains;
}

Status ShapeMemo(const RootReading& root, const ItemWalks& walks, MovieReading& out) {
  out.hasMemo = root.charCodeWritten;
  if (!out.hasMemo) return ST_OK;
  Memo& memo = out.memo;
  memo.itemCount = root.itemCount;
  memo.charCode = root.charCode;
  // A text whose read failed keeps its declared, uncapped length and no
  // bytes: zeros as long as that, up to the cap.
  auto text = [](const std::string& bytes, bool lengthWritten, uint16_t length) {
    const size_t n = std::min<size_t>(lengthWritten ? length : 0, kMemoTextCap);
    std::string t = bytes.substr(0, n);
    t.resize(n, '\0');
    return t;
  };
  memo.text1 = text(root.text1, root.text1LengthWritten, root.text1Length);
  memo.text2 = text(root.text2, root.text2LengthWritten, root.text2Length);

  // The listing: each item's walk, up to the first that fails in its item;
  // one that did not reach its item ends the list after it, as does the
  // memo's end.  Its status: that of the walk for the last item listed.
  std::vector<const ItemWalk*> found;
  Status status = ST_OK;
  bool lastServed = memo.itemCount == 0;
  for (uint32_t k = 1; k <= memo.itemCount; ++k) {
    if (k > walks.items.size()) {
      lastServed = false;
      break;
    }
    const ItemWalk& walk = walks.items[k - 1];
    if (walk.status != ST_OK) {
      status = walk.status;
      break;
    }
    found.push_back(&walk);
    lastServed = walk.served;
    if (!walk.served) break;
  }
  if (status == ST_OK && !lastServed) status = walks.laterStatus;

  auto entry = [&root](uint32_t n) {
    return n <= root.entries.size() ? root.entries[n - 1] : ItemEntry{0, 0};
  };
  // Items past the last one the file holds anything for are only counted:
  // a root may declare 65,535 items in a few bytes.
  uint32_t held = static_cast<uint32_t>(found.size());
  for (uint32_t n = memo.itemCount; n > held; --n) {
    if (!IsZero(entry(n))) {
      held = n;
      break;
    }
  }
  memo.itemsNotInFile = memo.itemCount - held;
  memo.items.reserve(held);
  for (uint32_t n = 1; n <= held; ++n) {
    MemoItem item;
    item.number = static_cast<uint16_t>(n);
    item.entry = MemoItemEntry{entry(n).primary, entry(n).secondary};
    if (n <= found.size()) {
      const ItemWalk& walk = *found[n - 1];
      item.found = true;
      item.nextItem = walk.nextItem;
      item.barcode = walk.laidOut;
      item.fieldCount = walk.fieldCount;
      item.fields = walk.fields;
    }
    memo.items.push_back(item);
  }
  // Only items that exist take part in chains.
  memo.chains = FindChains(std::vector<MemoItem>(memo.items.begin(),
                                                 memo.items.begin() + found.size()));
  return status;
}

}  // namespace avimemo
