// The memo as the tool shows it, from what the exports' walks read: the
// root as GetAVIZMetaRootFile writes it, and items 1 .. the declared count
// as the walk for each reads it, up to the first the memo lacks or whose
// walk fails; the declared items after the last one the file holds anything
// for are only counted, so that a count declared is no output of that
// length; and the items' chains.
#pragma once

#include <vector>

#include "reading/movie_reading.h"

namespace avimemo {

// Fills out.hasMemo and out.memo.  Returns the status of the walk that lists
// the items (the first that fails in its item, else that of the walk for the
// last declared item), which says what damage the listing met.
Status ShapeMemo(const RootReading& root, const ItemWalks& items, MovieReading& out);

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

}  // namespace avimemo
