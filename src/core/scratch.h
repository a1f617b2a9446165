// Every scratch allocation of the library goes through here, so that a test
// can make the k-th one fail and can measure what a call holds at its peak.
#pragma once

#include <cstddef>
#include <cstdint>

namespace avimemo {

// Returns nullptr on failure.  The memory is not initialised.
uint8_t* ScratchAlloc(size_t size);
void ScratchFree(uint8_t* p);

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

// Test hooks, per thread.
struct ScratchStats {
  uint64_t allocations = 0;  // calls of ScratchAlloc that succeeded
  uint64_t live = 0;         // blocks not yet released
  uint64_t bytesLive = 0;
  uint64_t bytesPeak = 0;    // the largest bytesLive seen
};
// Makes the allocation numbered failAt (1 = the next one) fail; 0 turns the
// failure off.  Resets the statistics.
void ScratchTestReset(uint64_t failAt);
const ScratchStats& ScratchTestStats();

}  // namespace avimemo
