// Every scratch allocation of the library goes through here: payload buffers
// live only for the reader that reads them.  Test builds link their own
// ScratchAlloc and ScratchFree, which count blocks and can make one fail.
#pragma once

#include <cstddef>
#include <cstdint>

namespace avimemo {

// Returns nullptr on failure.  The memory is not initialised.
uint8_t* ScratchAlloc(size_t size);
void ScratchFree(uint8_t* p);

// How many scratch allocations have failed in this process so far: a reader
// that sees it grow while it reads a movie knows that memory ran short on
// its way, not that the movie declared a size no memory holds (every size a
// movie declares is checked against the file before it is allocated).
uint64_t ScratchFailures();

// A payload buffer of size + 1 bytes, released when it leaves scope.
class ScratchBuffer {
 public:
  ScratchBuffer() = default;
  ~ScratchBuffer() { Release(); }
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;

  // Allocates bytes; false when that cannot be had.
  bool Allocate(size_t bytes) {
    Release();
    data_ = ScratchAlloc(bytes);
    return data_ != nullptr;
  }
  void Release() {
    ScratchFree(data_);
    data_ = nullptr;
  }
  uint8_t* data() const { return data_; }

 private:
  uint8_t* data_ = nullptr;
};

}  // namespace avimemo
