// A real file with counters and injected faults, for walks that must be
// watched: how many reads and seeks they make, whether they close the file,
// and what they do when a read comes up short or a seek fails.
//
//   FaultFile file;
//   file.ShortReadAt(3);                 // the third Read delivers half
//   Status st = ScanAviFileWith(file, tmp.c_str(), requests, 1, MovieWalk());
//   EXPECT_TRUE(file.ClosedAtEnd());
//
// Or for walks started by an export, which make their own file object:
//   ScopedWalkFile use(file);            // every walk on this thread uses file
#pragma once

#include <cstdint>
#include <vector>

#include "core/file.h"
#include "core/walker.h"
#include "test_seams.h"

namespace avimemo_test {

class FaultFile : public avimemo::CFile {
 public:
  // Call numbers count from 1; 0 means never.
  static constexpr uint32_t kHalf = 0xFFFFFFFFu;

  // Open fails (returns 0) without touching the file system.
  void FailOpen(bool fail = true) { failOpen_ = fail; }
  // Read number k delivers `deliver` bytes at most (kHalf: half of what was
  // asked, rounded down), as a file that ends early would.
  void ShortReadAt(uint32_t k, uint32_t deliver = kHalf) {
    shortRead_ = k;
    shortDeliver_ = deliver;
  }
  // Seek number k throws avimemo::CFileException without moving.
  void ThrowOnSeekAt(uint32_t k) { throwSeek_ = k; }

  int Open(const char* path) override;
  uint32_t Read(void* buffer, uint32_t n) override;
  uint64_t Seek(int64_t offset, SeekPosition origin) override;
  uint64_t GetPosition() const override;
  uint64_t GetLength() const override;
  void Close() override;
  bool IsOpen() const override;

  // What the walk did.
  uint32_t openCalls = 0;
  uint32_t readCalls = 0;
  uint32_t seekCalls = 0;
  uint32_t closeCalls = 0;         // calls of Close, also on a closed file
  mutable uint32_t positionCalls = 0;
  uint64_t bytesRead = 0;
  mutable uint32_t callsAfterClose = 0;  // Read, Seek or GetPosition once closed
  std::vector<uint32_t> readSizes;   // n asked of each Read
  std::vector<int64_t> seekOffsets;  // offset of each Seek
  bool wasOpened = false;

  // The walk left the file closed (or never opened it).
  bool ClosedAtEnd() const { return !IsOpen(); }

 private:
  bool failOpen_ = false;
  uint32_t shortRead_ = 0;
  uint32_t shortDeliver_ = 0;
  uint32_t throwSeek_ = 0;
};

// Makes every walk of this thread use file until destroyed.
class ScopedWalkFile {
 public:
  explicit ScopedWalkFile(FaultFile& file) {
    avimemo::SetWalkFileHook([](void* f) -> avimemo::CFile* { return static_cast<FaultFile*>(f); },
                             &file);
  }
  ~ScopedWalkFile() { avimemo::SetWalkFileHook(nullptr, nullptr); }
  ScopedWalkFile(const ScopedWalkFile&) = delete;
  ScopedWalkFile& operator=(const ScopedWalkFile&) = delete;
};

}  // namespace avimemo_test
