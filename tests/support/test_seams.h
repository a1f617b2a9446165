// The seams of test builds, and nothing of them in the shipped library.
//
// Test programs (the unit tests, the fuzz targets, the benchmarks) link
// test_seams.cpp in place of the library's src/core/scan_avi_file.cpp and
// src/core/scratch.cpp.  Its ScanAviFile can hand each walk a file object of
// the test's, and its scratch allocator counts blocks and bytes and can make
// one allocation fail.  Both keep their state per thread.
#pragma once

#include <cstdint>

#include "core/file.h"

namespace avimemo {

// When set, ScanAviFile asks the hook for the file object of each walk of
// this thread instead of making one of its own (a hook that returns nullptr
// leaves the walk its own).  Pass nullptr to clear.
using WalkFileHook = CFile* (*)(void* context);
void SetWalkFileHook(WalkFileHook hook, void* context);

// What the scratch allocator of this thread has done since the last reset.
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
