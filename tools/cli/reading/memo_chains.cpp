#include "reading/memo_chains.h"

namespace avimemo_cli {

namespace {

MemoChain Follow(const std::vector<MemoItem>& items, uint16_t start, std::vector<bool>& covered) {
  MemoChain chain;
  std::vector<bool> inChain(items.size() + 1, false);
  uint16_t n = start;
  while (n >= 1 && n <= items.size() && !inChain[n]) {
    inChain[n] = true;
    covered[n] = true;
    chain.items.push_back(n);
    n = items[n - 1].nextItem;
  }
  return chain;
}

}  // namespace

std::vector<MemoChain> FindChains(const std::vector<MemoItem>& items) {
  const size_t n = items.size();
  std::vector<bool> named(n + 1, false);
  for (const MemoItem& item : items) {
    if (item.nextItem >= 1 && item.nextItem <= n && item.nextItem != item.number)
      named[item.nextItem] = true;
  }
  std::vector<bool> covered(n + 1, false);
  std::vector<MemoChain> chains;
  for (size_t k = 1; k <= n; ++k)
    if (!named[k]) chains.push_back(Follow(items, static_cast<uint16_t>(k), covered));
  for (size_t k = 1; k <= n; ++k)
    if (!covered[k]) chains.push_back(Follow(items, static_cast<uint16_t>(k), covered));
  return chains;
}

}  // namespace avimemo_cli
