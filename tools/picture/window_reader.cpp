/*
 * Answers reads from a window, a start position with a count of valid bytes, or from the source.
 * Reads larger than the window bypass it, and a smaller one that it cannot serve whole refills it.
 * Both ways lead through FromSource, which clamps the length and counts the read.
 */
#include "window_reader.h"

#include <cstring>

#include "picture_bounds.h"

namespace avimemo_picture {

WindowReader::WindowReader(const ByteSource& source, std::vector<uint8_t>& window)
    : source_(source), window_(window) {
  window_.resize(kReadWindowBytes);
}

size_t WindowReader::FromSource(uint64_t offset, uint8_t* out, size_t n) {
  if (offset >= source_.length || n == 0 || !source_.readAt) return 0;
  const uint64_t left = source_.length - offset;
  if (n > left) n = static_cast<size_t>(left);
  ++sourceReads_;
  const size_t got = source_.readAt(offset, out, n);
  // A count above n is cut, so windowHave_ stays within the buffer.
  return got > n ? n : got;
}

bool WindowReader::Fill(uint64_t offset) {
  windowStart_ = offset;
  windowHave_ = FromSource(offset, window_.data(), window_.size());
  return windowHave_ != 0;
}

size_t WindowReader::ReadUpTo(uint64_t offset, void* out, size_t n) {
  uint8_t* to = static_cast<uint8_t*>(out);
  // The first test keeps the subtraction from wrapping; an empty window matches no offset.
  const bool inWindow = offset >= windowStart_ && offset - windowStart_ < windowHave_;
  if (inWindow) {
    const size_t at = static_cast<size_t>(offset - windowStart_);
    const size_t have = windowHave_ - at;
    if (have >= n) {
      std::memcpy(to, window_.data() + at, n);
      return n;
    }
    if (n > window_.size()) {
      // A large read that starts in the window: its head from the window,
      // the rest straight from the source.
      std::memcpy(to, window_.data() + at, have);
      return have + FromSource(offset + have, to + have, n - have);
    }
  } else if (n > window_.size()) {
    return FromSource(offset, to, n);
  }
  // Refilling from offset itself also serves a small read that straddles the old window's end.
  if (!Fill(offset)) return 0;
  const size_t take = n < windowHave_ ? n : windowHave_;
  std::memcpy(to, window_.data(), take);
  return take;
}

bool WindowReader::Read(uint64_t offset, void* out, size_t n) {
  return ReadUpTo(offset, out, n) == n;
}

}  // namespace avimemo_picture
