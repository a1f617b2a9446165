// A movie held in memory, as a source of a reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "reading/movie_bytes.h"

namespace avimemo {

// Keeps only a pointer to the caller's bytes, which must outlive every read made through it.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t ReadAt(uint64_t at, uint8_t* out, uint32_t n) override {
    // Tested first so that the subtraction below cannot wrap.
    if (at >= size_) return 0;
    const uint64_t left = size_ - at;
    // The cast loses nothing, as left is then at most n: 4 bytes asked at 8 of 10 give 2.
    const uint32_t count = n < left ? n : static_cast<uint32_t>(left);
    std::memcpy(out, data_ + at, count);
    return count;
  }
  bool CanSeek() const override { return true; }
  bool Length(uint64_t* length) const override {
    *length = size_;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

}  // namespace avimemo
