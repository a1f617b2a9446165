// The one way bytes reach a host buffer: at most cap bytes, never a NUL added.
#pragma once

#include <cstdint>
#include <cstring>

namespace avimemo {

// Copies min(n, cap) bytes of src to dest and returns that count.
inline uint32_t CopyToHost(void* dest, uint32_t cap, const void* src, uint32_t n) {
  uint32_t count = n < cap ? n : cap;
  if (count != 0) std::memcpy(dest, src, count);
  return count;
}

}  // namespace avimemo
