#include "facts/top_level_walk.h"

#include "facts/movie_facts.h"

namespace avimemo {
namespace {

bool PrintableTag(const uint8_t (&tag)[4]) {
  for (uint8_t b : tag)
    if (b < 0x20 || b > 0x7E) return false;
  return true;
}

}  // namespace

TopLevelWalk::TopLevelWalk(CFile& file, uint64_t length, uint32_t riffSize)
    : file_(file),
      length_(length),
      declaredEnd_(8 + static_cast<uint64_t>(riffSize)),
      riffSizeIgnored_(declaredEnd_ < 12 + 8) {}

bool TopLevelWalk::Next(ChunkHead& head) {
  if (over_) return false;
  if (!first_) {
    status_ = NextChunkAt(file_, last_, length_, at_);
    if (status_ != ST_OK) {
      over_ = true;
      return false;
    }
  }
  first_ = false;
  if (at_ >= length_ || length_ - at_ < 8) {
    over_ = true;
    return false;
  }
  status_ = ReadChunkHead(file_, at_, length_, head);
  // A file whose length was not known before its end (one read from a
  // stream) ends where its last read did: there the walk ends as at the end
  // of any file.
  if (status_ != ST_OK && file_.GetLength() < length_) {
    length_ = file_.GetLength();
    if (at_ >= length_ || length_ - at_ < 8) status_ = ST_OK;
  }
  if (status_ != ST_OK || (!riffSizeIgnored_ && at_ >= declaredEnd_)) {
    over_ = true;
    return false;
  }
  if (!riffSizeIgnored_ && head.end > declaredEnd_) riffSizeIgnored_ = true;
  if (!PrintableTag(head.tag) || ++visited_ > kMaxTopChunks) {
    over_ = true;
    return false;
  }
  last_ = head;
  return true;
}

}  // namespace avimemo
