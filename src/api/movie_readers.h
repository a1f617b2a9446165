// The readers that the walks of the exports hand a movie's chunks to, and
// what those readers share within one walk.
#pragma once

#include "chunks/gps.h"
#include "core/walker.h"
#include "memo/memo_chunk.h"

namespace avimemo {

// The context of one walk, handed to its private sub-chunk readers.
struct ReaderContext {
  // Receives the position of every "sgps" sub-chunk the walk reads; without
  // it the position is read all the same and dropped.
  GpsRecord* gps = nullptr;
  MemoContext memo;  // the memo container's
};

// Walk options with the movie's readers; context and resumption may be null.
WalkOptions MovieWalk(ReaderContext* context = nullptr, WalkResumption* resumption = nullptr);

}  // namespace avimemo
