// What a test of one chunk reader keeps around the call: the file, the
// counters the reader is handed, and a 256-byte text target filled with
// kUntouched, so that what the reader wrote and where it stopped both show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/cursor.h"
#include "fault_file.h"

namespace avimemo_test {

// n bytes of letters from first on, wrapping after 'z' or 'Z': a text whose
// every byte shows where it came from.
inline std::string Pattern(size_t n, char first = 'A') {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(first + i % 26);
  return s;
}

struct ReaderCall {
  static constexpr uint8_t kUntouched = 0xEE;
  // A RIFF body counter far from 0, so that what a call consumed reads off it.
  static constexpr uint32_t kRiffStart = 0x10000000;

  ReaderCall() { target.fill(kUntouched); }

  uint32_t Consumed() const { return kRiffStart - riffRemaining; }
  // The first n bytes of the target, and whether all after them are untouched.
  std::string Head(size_t n) const { return std::string(target.begin(), target.begin() + n); }
  bool UntouchedFrom(size_t n) const {
    for (size_t i = n; i < target.size(); ++i) {
      if (target[i] != kUntouched) return false;
    }
    return true;
  }

  // Runs read(cursor) on a cursor over file whose RIFF counter starts at
  // riffRemaining, inside a chunk whose counter starts at chunkRemaining;
  // both are read back from the cursor afterwards.
  template <typename Read>
  avimemo::Status InCursor(Read read) {
    avimemo::Cursor cursor(file);
    cursor.SetRiff(riffRemaining);
    avimemo::Status st;
    {
      avimemo::Cursor::Chunk chunk(cursor, chunkRemaining);
      st = read(cursor);
      chunkRemaining = chunk.Left();
    }
    riffRemaining = cursor.Riff();
    return st;
  }

  FaultFile file;
  uint32_t chunkRemaining = 0;
  uint32_t riffRemaining = kRiffStart;
  uint32_t pending = 1;
  std::array<uint8_t, 256> target;
};

}  // namespace avimemo_test
