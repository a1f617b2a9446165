// A movie as the picture maker reads it: bytes at an offset, on request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace avimemo_picture {

struct ByteSource {
  // Up to n bytes at offset into buffer; returns how many were read, fewer
  // only at the end of the movie or where reading failed.
  std::function<size_t(uint64_t offset, uint8_t* buffer, size_t n)> readAt;
  // The movie's length in bytes.
  uint64_t length = 0;
};

}  // namespace avimemo_picture
