#include "reading/memo_chains.h"

namespace avimemo_cli {

namespace {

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

}  // namespace avimemo_cli
