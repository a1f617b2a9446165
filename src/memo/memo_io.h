// Reads and skips inside a memo chunk, whose payload the cursor has entered.
// Nothing inside the chunk may read past its last byte: a step larger than
// what is left of the memo payload is not taken and gives ST_MEMO_OVERRUN,
// which the memo container turns into passing over the rest of the payload.
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

// Internal to the memo readers; never leaves the memo container.
constexpr Status ST_MEMO_OVERRUN = -1;

// The cursor's Read of n bytes into buffer (n + 1 bytes), when they fit.
inline Status MemoRead(Cursor& cursor, uint8_t* buffer, uint32_t n) {
  if (n > cursor.Left()) return ST_MEMO_OVERRUN;
  return cursor.Read(buffer, n);
}

// The cursor's Skip of n bytes, when they fit.
inline Status MemoSkip(Cursor& cursor, uint32_t n) {
  if (n > cursor.Left()) return ST_MEMO_OVERRUN;
  return cursor.Skip(n);
}

}  // namespace avimemo
