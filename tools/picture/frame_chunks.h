// The video stream's chunks in "LIST movi", in file order: "NNdc" or "NNdb"
// where NN is the stream's number, inside "LIST rec " groups too; other
// streams' chunks, indexes and padding are passed over.  The walk stays
// within kMaxMoviChunks chunks and the first kMaxMoviSearchBytes of the
// list.
#pragma once

#include <cstdint>

#include "movie_layout.h"
#include "window_reader.h"

namespace avimemo_picture {

class FrameChunks {
 public:
  FrameChunks(WindowReader& reader, const Span& movi, uint32_t streamNumber);

  // The next chunk of the stream that holds bytes; false when the walk ends
  // (the list's end, a chunk head that cannot be read, or the bounds).
  bool Next(Span* frame);

  // Chunks looked at so far.
  uint32_t ChunksSeen() const { return seen_; }
  // Whether the walk stopped at its bounds rather than at the list's end.
  bool StoppedAtBounds() const { return atBounds_; }

 private:
  WindowReader& reader_;
  uint64_t start_;
  uint64_t at_;
  uint64_t end_;
  uint8_t digits_[2];
  bool odd_ = false;
  uint32_t seen_ = 0;
  bool atBounds_ = false;
};

}  // namespace avimemo_picture
