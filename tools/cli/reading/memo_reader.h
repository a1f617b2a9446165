// The memo sub-chunk of one movie: its root record and every item segment.
#pragma once

#include <cstdint>
#include <string>

#include "api/memo_listing.h"
#include "reading/movie_info.h"

namespace avimemo_cli {

// Buffers of one worker, kept from one movie to the next.  The worker owns
// them rather than a thread_local: in the static Windows build, destroying
// thread_local objects as a worker thread ends corrupts the heap.
struct MemoScratch {
  avimemo::MemoListing listing;
};

// Reads the memo as GetAVIZMetaRootFileEx and one item walk per item would
// (avimemo::ListMemo): its root record, and item segments 1 to the declared
// count up to the first one missing.  Sets movie.hasMemo and movie.memo,
// with the items after the last one the file holds anything for given as a
// count (Memo::itemsNotInFile).  Returns the status of the first failing
// item walk, else AVIMEMO_ST_OK; what was read before it is kept.
int32_t ReadMemo(const std::string& path, MemoScratch& scratch, MovieInfo& movie);

// The same over a movie source: the walks on the caller's file.
int32_t ReadMemo(const avimemo::MovieSource& source, MemoScratch& scratch, MovieInfo& movie);

}  // namespace avimemo_cli
