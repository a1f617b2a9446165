// The test builds' ScanAviFile, ScratchAlloc and ScratchFree (see
// test_seams.h); linked instead of the library's own, never beside them.
#include "test_seams.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/scratch.h"
#include "core/walker.h"

namespace avimemo {
namespace {

// Gives each walk an optional per-thread hook for its file object and backs scratch memory with
// malloc plus bookkeeping. ScratchAlloc stores the requested size in front of the pointer it
// returns, and ScratchFree steps back to read it. The statistics belong to the calling thread, so
// they balance only when a block is freed on the thread that allocated it.
thread_local WalkFileHook g_fileHook = nullptr;
thread_local void* g_fileHookContext = nullptr;

struct ScratchState {
  ScratchStats stats;
  uint64_t attempts = 0;
  uint64_t failAt = 0;
};

thread_local ScratchState g_scratch;
std::atomic<uint64_t> g_failures{0};

// Each block carries its size in front so that the statistics can follow it.
constexpr size_t kHeader = 16;

}  // namespace

Status ScanAviFile(const MoviePath& path, const ChunkRequest* requests, uint32_t count,
                   const WalkOptions& options) {
  if (g_fileHook != nullptr) {
    CFile* file = g_fileHook(g_fileHookContext);
    if (file != nullptr) return ScanAviFileWith(*file, path, requests, count, options);
  }
  CFile file;
  return ScanAviFileWith(file, path, requests, count, options);
}

void SetWalkFileHook(WalkFileHook hook, void* context) {
  g_fileHook = hook;
  g_fileHookContext = context;
}

uint8_t* ScratchAlloc(size_t size) {
  ScratchState& s = g_scratch;
  ++s.attempts;
  uint8_t* block = nullptr;
  // Attempts count from 1 after a reset, so failAt 3 refuses the third call and the fourth can
  // succeed again. The size test keeps size + kHeader from wrapping round to a tiny block.
  if ((s.failAt == 0 || s.attempts != s.failAt) && size <= SIZE_MAX - kHeader)
    block = static_cast<uint8_t*>(std::malloc(size + kHeader));
  if (block == nullptr) {
    g_failures.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
  }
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
  ScratchState& s = g_scratch;
  --s.stats.live;
  s.stats.bytesLive -= size;
  std::free(block);
}

void ScratchTestReset(uint64_t failAt) {
  // Live counts restart at 0, so freeing a block from before the reset would wrap them. g_failures
  // keeps its total.
  g_scratch = ScratchState();
  g_scratch.failAt = failAt;
}

const ScratchStats& ScratchTestStats() { return g_scratch.stats; }

uint64_t ScratchFailures() { return g_failures.load(std::memory_order_relaxed); }

}  // namespace avimemo
