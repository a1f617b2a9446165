// Reads and skips inside a memo chunk.  Nothing inside the chunk may read
// past its last byte: a step larger than what is left of the memo payload is
// not taken and gives ST_MEMO_OVERRUN, which the memo container turns into
// passing over the rest of the payload.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/status.h"

namespace avimemo {

// Internal to the memo readers; never leaves the memo container.
constexpr Status ST_MEMO_OVERRUN = -1;

// ReadExact of n bytes into buffer (n + 1 bytes), then memoRemaining -= n.
Status MemoRead(CFile& file, uint8_t* buffer, uint32_t n, uint32_t* memoRemaining,
                uint32_t* riffRemaining);

// SkipBytes of n bytes, then memoRemaining -= n.
Status MemoSkip(CFile& file, uint32_t n, uint32_t* memoRemaining, uint32_t* riffRemaining);

}  // namespace avimemo
