// The top level of a movie's first RIFF, chunk by chunk, as the tool reads
// it: the one walk of a reading, which hands each chunk to the readers of
// the movie's facts and to the lanes of the exports' walks (reading/).
// Nothing here trusts a declared size: a body that the file does not hold to
// its end is walked as far as it goes, and a RIFF size that ends inside a
// chunk, or leaves no room for one, is no end: the chunks run on to the end
// of the file, as they do where a recorder stopped before it could write the
// size.  The walk ends at a tag that is no four printable characters (what
// follows is no chunk) or after kMaxTopChunks.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "facts/chunk_span.h"

namespace avimemo {

class TopLevelWalk {
 public:
  // file: open on the movie, whose first 12 bytes are a RIFF "AVI " header
  // of that size.
  TopLevelWalk(CFile& file, uint64_t length, uint32_t riffSize);

  // The next chunk; false once the walk is over (Failed() tells whether a
  // read failed).
  bool Next(ChunkHead& head);

  // Where the next chunk would begin: once the walk is over, where it ended.
  uint64_t At() const { return at_; }
  bool RiffSizeIgnored() const { return riffSizeIgnored_; }
  Status Failed() const { return status_; }

 private:
  CFile& file_;
  uint64_t length_;
  uint64_t declaredEnd_;
  bool riffSizeIgnored_;
  uint64_t at_ = 12;
  uint32_t visited_ = 0;
  bool over_ = false;
  bool first_ = true;
  ChunkHead last_;
  Status status_ = ST_OK;
};

}  // namespace avimemo
