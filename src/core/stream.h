// The two primitives through which every byte of a payload is read or passed
// over, and the check made before a payload is allocated.  They know no
// counter of the walk's: the cursor (cursor.h) debits what they consumed.
// The operation that meets a failure closes the file before it returns.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/status.h"

namespace avimemo {

// Reads exactly n bytes into buffer, which holds at least n + 1 bytes: on
// success the n bytes followed by one NUL.  A short read closes the file and
// returns ST_READ_FAILED.
Status ReadExact(CFile& file, uint8_t* buffer, uint32_t n);

// Passes over n bytes with one seek.  A failing seek closes the file and
// returns ST_READ_FAILED.
Status SkipBytes(CFile& file, uint32_t n);

// Called before a payload of n bytes is allocated: a payload larger than
// what is left of the file closes it and gives ST_READ_FAILED (the status
// its short read would give) so that no size a file declares turns into a
// large allocation; n + 1 that does not fit in 32 bits gives ST_ALLOC_FAILED
// with the file closed.
Status CheckPayload(CFile& file, uint32_t n);

}  // namespace avimemo
