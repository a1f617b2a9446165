// Where a walk stands in the movie, and the byte counters around it: the
// RIFF body's and those of the chunks it has entered (a list or the private
// area inside "JUNK", and within the private area the memo payload).  Every
// byte a reader reads or passes over goes through a cursor, which debits it
// from all of those counters at once.
//
// The counters wrap by design, and only here.  They are unsigned 32-bit and
// debited with no range test: a size larger than what is left makes a
// counter wrap to a large value, and the walk goes on until a read comes up
// short, a tag is unknown or every request is served.  Results depend on
// exactly that (a list shorter than its type seeks far ahead and fails at the
// next read), so a check that stopped a counter at zero would change what the
// library returns.  Readers that must not pass the end of their chunk ask
// Left() before they take a step.
//
// The operation that meets a failure closes the file before it returns.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/scratch.h"
#include "core/status.h"

namespace avimemo {

class Cursor {
 public:
  explicit Cursor(CFile& file) : file_(file) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  CFile& File() const { return file_; }

  // What is left of the RIFF body.
  uint32_t Riff() const { return counters_[0]; }
  void SetRiff(uint32_t riffRemaining) { counters_[0] = riffRemaining; }

  // What is left of the innermost chunk entered; of the RIFF body when none.
  uint32_t Left() const { return counters_[depth_ - 1]; }

  // A chunk whose counter starts at size, debited with the others until the
  // scope ends.  Chunks nest: the private area, then the memo payload.
  class Chunk {
   public:
    Chunk(Cursor& cursor, uint32_t size) : cursor_(cursor) { cursor_.Enter(size); }
    ~Chunk() { cursor_.Leave(); }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    uint32_t Left() const { return cursor_.Left(); }

   private:
    Cursor& cursor_;
  };

  // Debits n bytes that were consumed without a read of the cursor's: a pad
  // byte found among bytes read ahead, or the bytes a resumed walk jumped.
  void Debit(uint32_t n) {
    for (int i = 0; i < depth_; ++i) counters_[i] -= n;
  }

  // A tag, size or list type: one read of 4 bytes into a zeroed area of 5.
  Status Read4(uint8_t (&area)[5]);
  // Exactly n bytes into buffer, which holds n + 1: the bytes and a NUL.
  Status Read(uint8_t* buffer, uint32_t n);
  // Passes over n bytes with one seek.
  Status Skip(uint32_t n);
  // The size field of a private sub-chunk: Read4, and a size of 0xFFFFFFFF
  // refused with ST_ALLOC_FAILED (no buffer of size + 1 bytes exists, and
  // neither does the size raised to even).
  Status ReadSubChunkSize(uint32_t* size);
  // A payload of n bytes read whole into a scratch buffer of n + 1, after a
  // check that the file holds it (stream.h's CheckPayload).
  Status ReadPayload(uint32_t n, ScratchBuffer& buffer);
  // A payload of which only the first cap bytes are used: checked as a
  // whole, min(n, cap) bytes read, the rest passed over; n debited.
  Status ReadPayloadPrefix(uint32_t n, uint32_t cap, ScratchBuffer& buffer);
  // Where a tag may follow a payload of odd size: the next min(4, Left())
  // bytes in one read; a first byte of 0x00 is the pad byte, consumed, and
  // the bytes after it move to the front.  *held: the bytes of area read but
  // not yet debited, the start of the next tag.
  Status ReadPastPadByte(uint8_t (&area)[5], uint32_t* held);
  // Completes a four-byte field of which held bytes are in area already.
  Status CompleteField4(uint8_t (&area)[5], uint32_t held);

 private:
  static constexpr int kMaxDepth = 4;  // the body, a list or area, the memo
  void Enter(uint32_t size) { counters_[depth_++] = size; }
  void Leave() { --depth_; }

  CFile& file_;
  uint32_t counters_[kMaxDepth] = {0, 0, 0, 0};
  int depth_ = 1;
};

}  // namespace avimemo
