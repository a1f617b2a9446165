#include "reading/stream_source.h"

namespace avimemo {

uint32_t StreamSource::ReadAt(uint64_t at, uint8_t* out, uint32_t n) {
  // The buffer asks only for what follows what it was given.
  if (at != position_ || ended_) return 0;
  const size_t got = std::fread(out, 1, n, stream_);
  position_ += got;
  if (got < n) ended_ = true;
  return static_cast<uint32_t>(got);
}

bool StreamSource::Length(uint64_t* length) const {
  if (!ended_) return false;
  *length = position_;
  return true;
}

}  // namespace avimemo
