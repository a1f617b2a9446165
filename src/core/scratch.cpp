// The shipped allocator: the C heap, nothing kept beside the blocks.
#include "core/scratch.h"

#include <atomic>
#include <cstdlib>

namespace avimemo {
namespace {

std::atomic<uint64_t> g_failures{0};

}  // namespace

uint8_t* ScratchAlloc(size_t size) {
  uint8_t* p = static_cast<uint8_t*>(std::malloc(size));
  if (p == nullptr) g_failures.fetch_add(1, std::memory_order_relaxed);
  return p;
}

uint64_t ScratchFailures() { return g_failures.load(std::memory_order_relaxed); }

void ScratchFree(uint8_t* p) { std::free(p); }

}  // namespace avimemo
