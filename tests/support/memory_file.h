// A read-only file held in memory that behaves as the POSIX file does: reads
// stop at the end, a seek past the end succeeds and later reads deliver
// nothing, a seek before the start throws.  The fuzz targets hand it to the
// walker through the walk-file hook, so each input costs no system call.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/file.h"
#include "core/walker.h"
#include "test_seams.h"

namespace avimemo_fuzz {

class MemoryFile : public avimemo::CFile {
 public:
  MemoryFile(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  int Open(const char*) override {
    ++opens;
    open_ = true;
    position_ = 0;
    return 1;
  }
  uint32_t Read(void* buffer, uint32_t n) override {
    ++reads;
    if (!open_) return 0;
    uint64_t left = position_ < size_ ? size_ - position_ : 0;
    uint32_t count = n > left ? static_cast<uint32_t>(left) : n;
    if (count != 0) std::memcpy(buffer, data_ + position_, count);
    position_ += count;
    return count;
  }
  uint64_t Seek(int64_t offset, SeekPosition origin) override {
    ++seeks;
    if (!open_) throw avimemo::CFileException();
    int64_t base = origin == begin ? 0
                   : origin == end ? static_cast<int64_t>(size_)
                                   : static_cast<int64_t>(position_);
    if (offset < -base) throw avimemo::CFileException();
    position_ = static_cast<uint64_t>(base + offset);
    return position_;
  }
  uint64_t GetPosition() const override { return open_ ? position_ : 0; }
  uint64_t GetLength() const override { return open_ ? size_ : 0; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }

  // What the walks did, for counting work.
  uint64_t opens = 0, reads = 0, seeks = 0;

 private:
  const uint8_t* data_;
  size_t size_;
  uint64_t position_ = 0;
  bool open_ = false;
};

// Every walk of this thread reads file until this is destroyed.
class ScopedMemoryWalk {
 public:
  explicit ScopedMemoryWalk(MemoryFile& file) {
    avimemo::SetWalkFileHook(
        [](void* f) -> avimemo::CFile* { return static_cast<MemoryFile*>(f); }, &file);
  }
  ~ScopedMemoryWalk() { avimemo::SetWalkFileHook(nullptr, nullptr); }
  ScopedMemoryWalk(const ScopedMemoryWalk&) = delete;
  ScopedMemoryWalk& operator=(const ScopedMemoryWalk&) = delete;
};

}  // namespace avimemo_fuzz
