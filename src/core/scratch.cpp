#include "core/scratch.h"

#include <cstdlib>
#include <cstring>

namespace avimemo {
namespace {

struct ScratchState {
  ScratchStats stats;
  uint64_t attempts = 0;
  uint64_t failAt = 0;
};

thread_local ScratchState g_state;

// Each block carries its size in front so that the statistics can follow it.
constexpr size_t kHeader = 16;

}  // namespace

uint8_t* ScratchAlloc(size_t size) {
  ScratchState& s = g_state;
  ++s.attempts;
  if (s.failAt != 0 && s.attempts == s.failAt) return nullptr;
  if (size > SIZE_MAX - kHeader) return nullptr;
  uint8_t* block = static_cast<uint8_t*>(std::malloc(size + kHeader));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  ++s.stats.allocations;
  ++s.stats.live;
  s.stats.bytesLive += size;
  if (s.stats.bytesLive > s.stats.bytesPeak) s.stats.bytesPeak = s.stats.bytesLive;
  return block + kHeader;
}

void ScratchFree(uint8_t* p) {
  if (p == nullptr) return;
  uint8_t* block = p - kHeader;
  size_t size;
  std::memcpy(&size, block, sizeof size);
  ScratchState& s = g_state;
  --s.stats.live;
  s.stats.bytesLive -= size;
  std::free(block);
}

void ScratchTestReset(uint64_t failAt) {
  g_state = ScratchState();
  g_state.failAt = failAt;
}

const ScratchStats& ScratchTestStats() { return g_state.stats; }

}  // namespace avimemo
