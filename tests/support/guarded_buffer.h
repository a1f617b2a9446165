// Host buffers with inaccessible pages around them: an access outside the
// buffer faults at the instruction that makes it, whichever side it is on.
//
//   GuardedBuffer text(256);                  // last byte against a guard page
//   GetAVIMemoFile(path, code, text.data<char>());
//
// A buffer touches exactly one guard: its end (kAgainstEnd, the default) or
// its start (kAgainstStart).  The bytes between the buffer and the other
// guard are filled with a pattern; SlackIntact() tells whether something
// wrote there.  Every byte of the buffer starts as kFill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace avimemo_test {

class GuardedBuffer {
 public:
  static constexpr uint8_t kFill = 0xA5;
  enum Placement { kAgainstEnd, kAgainstStart };

  // size may be 0: data() then points at the guard itself.  alignment is
  // that of the element type the buffer holds; the size is rounded to it.
  explicit GuardedBuffer(size_t size, Placement placement = kAgainstEnd, size_t alignment = 4);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  template <typename T>
  T* data() const {
    return reinterpret_cast<T*>(data_);
  }
  uint8_t* bytes() const { return data_; }
  size_t size() const { return size_; }

  // Every byte back to kFill, for the next call.
  void Reset();
  // The buffer's contents, for comparing runs.
  std::vector<uint8_t> Contents() const { return std::vector<uint8_t>(data_, data_ + size_); }
  // Every byte still kFill.
  bool Untouched() const;
  // Nothing written between the buffer and the guard it does not touch.
  bool SlackIntact() const;

 private:
  uint8_t* map_ = nullptr;
  size_t mapSize_ = 0;
  uint8_t* usable_ = nullptr;  // between the guards
  size_t usableSize_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// A guarded array of count values of T.
template <typename T>
class GuardedArray {
 public:
  explicit GuardedArray(size_t count, GuardedBuffer::Placement p = GuardedBuffer::kAgainstEnd)
      : buffer_(count * sizeof(T), p, alignof(T)) {}
  T* get() const { return buffer_.data<T>(); }
  T& operator*() const { return *get(); }
  T& operator[](size_t i) const { return get()[i]; }
  GuardedBuffer& buffer() { return buffer_; }
  const GuardedBuffer& buffer() const { return buffer_; }

 private:
  GuardedBuffer buffer_;
};

}  // namespace avimemo_test
