// A movie read from a stream that cannot seek (standard input, a pipe): read
// once from front to back.  What a reading passes over is read and dropped;
// what lies behind the bytes its buffer keeps cannot be had again.
#pragma once

#include <cstdio>

#include "reading/movie_bytes.h"

namespace avimemo {

class StreamSource : public ByteSource {
 public:
  // stream: open for reading in binary mode; read from where it stands.
  explicit StreamSource(std::FILE* stream) : stream_(stream) {}
  uint32_t ReadAt(uint64_t at, uint8_t* out, uint32_t n) override;
  bool CanSeek() const override { return false; }
  bool Length(uint64_t* length) const override;

 private:
  std::FILE* stream_;
  uint64_t position_ = 0;
  bool ended_ = false;
};

}  // namespace avimemo
