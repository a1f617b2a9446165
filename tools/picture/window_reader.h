// Reads of a ByteSource for the walks: small reads (chunk heads) are served
// from one window of kReadWindowBytes, filled by a single read of the source
// where a read falls outside it, so that the heads of neighbouring chunks
// cost one read.  Large reads go to the source directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "byte_source.h"

namespace avimemo_picture {

class WindowReader {
 public:
  // window: the buffer the window lives in, kept by the caller between
  // movies.
  WindowReader(const ByteSource& source, std::vector<uint8_t>& window);

  uint64_t Length() const { return source_.length; }

  // Exactly n bytes at offset; false when the movie has fewer there.
  bool Read(uint64_t offset, void* out, size_t n);
  // Up to n bytes at offset (fewer at the end of the movie or where the
  // source failed); returns how many.
  size_t ReadUpTo(uint64_t offset, void* out, size_t n);

  // Reads asked of the source so far.
  uint32_t SourceReads() const { return sourceReads_; }

 private:
  bool Fill(uint64_t offset);
  size_t FromSource(uint64_t offset, uint8_t* out, size_t n);

  const ByteSource& source_;
  std::vector<uint8_t>& window_;
  uint64_t windowStart_ = 0;
  size_t windowHave_ = 0;
  uint32_t sourceReads_ = 0;
};

}  // namespace avimemo_picture
