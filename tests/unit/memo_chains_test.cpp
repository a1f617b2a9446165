// Which item chains a memo holds, from the items' next-item numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reading/memo_shape.h"

namespace avimemo {
namespace {

using Chains = std::vector<std::vector<uint16_t>>;
// A chain's items, and last the item of an earlier chain it runs into (0:
// none).
using Shapes = std::vector<std::vector<uint16_t>>;

// Items 1..n, item k naming nexts[k - 1] as its next item.
std::vector<MemoItem> Items(const std::vector<uint16_t>& nexts) {
  std::vector<MemoItem> items(nexts.size());
  for (size_t k = 0; k < nexts.size(); ++k) {
    items[k].number = static_cast<uint16_t>(k + 1);
    items[k].found = true;
    items[k].nextItem = nexts[k];
  }
  return items;
}

Chains Found(const std::vector<uint16_t>& nexts) {
  Chains out;
  for (const MemoChain& chain : FindChains(Items(nexts))) out.push_back(chain.items);
  return out;
}

Shapes Shaped(const std::vector<uint16_t>& nexts) {
  Shapes out;
  for (const MemoChain& chain : FindChains(Items(nexts))) {
    out.push_back(chain.items);
    out.back().push_back(chain.continuesAt);
  }
  return out;
}

TEST(FindChains, StartsWhereNoOtherItemPointsAndCoversLoopsOnce) {
  struct Case {
    const char* name;
    std::vector<uint16_t> nexts;
    Chains chains;
  };
  const Case cases[] = {
      {"no items", {}, {}},
      {"one chain", {2, 3, 0}, {{1, 2, 3}}},
      {"each item alone", {0, 0, 0}, {{1}, {2}, {3}}},
      {"a chain from its head, not from item 1", {0, 1}, {{2, 1}}},
      {"several chains, lowest head first", {3, 4, 0, 0}, {{1, 3}, {2, 4}}},
      {"of two chains that join, the second ends where it meets the first", {3, 3, 0},
       {{1, 3}, {2}}},
      {"an item naming itself heads a chain of its own", {1, 0}, {{1}, {2}}},
      {"an item naming itself ends a chain", {2, 2}, {{1, 2}}},
      {"a loop: one chain from its lowest item", {2, 3, 1}, {{1, 2, 3}}},
      {"a loop in another order", {3, 1, 2}, {{1, 3, 2}}},
      {"a chain that runs into a loop stops at the repeat", {2, 3, 2}, {{1, 2, 3}}},
      {"a chain into a loop covers the loop", {2, 3, 1, 2}, {{4, 2, 3, 1}}},
      {"two loops", {2, 1, 4, 3}, {{1, 2}, {3, 4}}},
      {"a loop after a chain", {0, 3, 2}, {{1}, {2, 3}}},
      {"numbers past the items end a chain and name nothing", {4, 0xFFFF, 0},
       {{1}, {2}, {3}}},
      {"the last item named", {3, 0, 0}, {{1, 3}, {2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.chains, Found(c.nexts));
  }
}

// Where a chain runs into another, it names the item it meets; a loop of its
// own names nothing.
TEST(FindChains, AChainThatRunsIntoAnotherNamesTheItemItMeets) {
  struct Case {
    const char* name;
    std::vector<uint16_t> nexts;
    Shapes shapes;
  };
  const Case cases[] = {
      {"a shared tail", {3, 3, 4, 0}, {{1, 3, 4, 0}, {2, 3}}},
      {"three chains into one tail", {4, 4, 4, 5, 0}, {{1, 4, 5, 0}, {2, 4}, {3, 4}}},
      {"into the middle of an earlier chain", {2, 3, 0, 2}, {{1, 2, 3, 0}, {4, 2}}},
      {"into a loop another chain took", {2, 3, 2, 3}, {{1, 2, 3, 0}, {4, 3}}},
      {"a chain's own loop", {2, 3, 2}, {{1, 2, 3, 0}}},
      {"no meeting", {0, 0}, {{1, 0}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shapes, Shaped(c.nexts));
  }
}

// 4,000 chains into one 4,000-item tail: the chains hold each item once,
// not the tail once for each chain.
TEST(FindChains, ChainsIntoOneLongTailHoldEachItemOnce) {
  const uint16_t heads = 4000, tail = 4000;
  std::vector<uint16_t> nexts;
  for (uint16_t k = 0; k < heads; ++k) nexts.push_back(heads + 1);
  for (uint16_t k = 1; k <= tail; ++k) nexts.push_back(k < tail ? heads + k + 1 : 0);
  const std::vector<MemoChain> chains = FindChains(Items(nexts));
  ASSERT_EQ(chains.size(), heads);
  size_t held = 0;
  for (const MemoChain& chain : chains) held += chain.items.size();
  EXPECT_EQ(held, nexts.size());
  EXPECT_EQ(chains[0].items.size(), tail + 1u);
  EXPECT_EQ(chains[0].continuesAt, 0);
  for (size_t k = 1; k < chains.size(); ++k) {
    EXPECT_EQ(chains[k].items, std::vector<uint16_t>{static_cast<uint16_t>(k + 1)});
    EXPECT_EQ(chains[k].continuesAt, heads + 1);
  }
}

// Every way up to five items can name each other (and one number past them):
// each chain follows the next-item numbers to their end or to an item of an
// earlier chain, which it names, and every item is in exactly one chain.
TEST(FindChains, EveryChainFollowsTheNumbersAndEveryItemIsInOne) {
  for (uint16_t n = 1; n <= 5; ++n) {
    std::vector<uint16_t> nexts(n, 0);
    for (;;) {
      std::vector<bool> inSome(n + 1, false);
      for (const MemoChain& found : FindChains(Items(nexts))) {
        const std::vector<uint16_t>& chain = found.items;
        ASSERT_FALSE(chain.empty());
        std::vector<bool> seen(n + 1, false);
        for (size_t i = 0; i < chain.size(); ++i) {
          const uint16_t item = chain[i];
          ASSERT_TRUE(item >= 1 && item <= n);
          ASSERT_FALSE(inSome[item]) << testing::PrintToString(nexts);
          seen[item] = inSome[item] = true;
          const uint16_t next = nexts[item - 1];
          if (i + 1 < chain.size()) {
            ASSERT_EQ(next, chain[i + 1]) << testing::PrintToString(nexts);
          } else if (found.continuesAt != 0) {
            // It ran into an item that an earlier chain holds.
            ASSERT_EQ(next, found.continuesAt) << testing::PrintToString(nexts);
            ASSERT_TRUE(inSome[next] && !seen[next]) << testing::PrintToString(nexts);
          } else {
            // The chain ends at 0, past the items, or at an item it holds.
            ASSERT_TRUE(next == 0 || next > n || seen[next]) << testing::PrintToString(nexts);
          }
        }
      }
      for (uint16_t item = 1; item <= n; ++item)
        ASSERT_TRUE(inSome[item]) << "item " << item << " of " << testing::PrintToString(nexts);
      // The next assignment of next-item numbers 0..n+1, as an odometer.
      size_t k = 0;
      while (k < n && nexts[k] == n + 1) nexts[k++] = 0;
      if (k == n) break;
      ++nexts[k];
    }
  }
}

}  // namespace
}  // namespace avimemo
