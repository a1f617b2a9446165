// Which item chains a memo holds.
#pragma once

#include <vector>

#include "reading/movie_info.h"

namespace avimemo_cli {

// items: numbers 1..n in order.  A chain starts at every item that no other
// item names as its next item, in ascending order, and follows next-item
// numbers until 0, a number outside 1..n, or an item already in that chain
// (where the library's chain export stops too), or an item an earlier chain
// holds: there it ends, with continuesAt naming that item.  Items that no
// such chain reaches lie on loops; the lowest of them not yet covered starts
// one more chain, until every item belongs to one.  So every item is in
// exactly one chain, and the chains hold n items in all, however the items
// name each other.
std::vector<MemoChain> FindChains(const std::vector<MemoItem>& items);

}  // namespace avimemo_cli
