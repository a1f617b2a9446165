// The two primitives through which readers read or pass over payload bytes,
// and the consumer's own read of a four-byte field.
//
// Counter rule: a primitive debits only the riffRemaining it is handed; the
// consumer debits its own chunk counter by the same count afterwards.  The
// operation that meets a failure closes the file before it returns.
//
// The counters wrap by design.  They are unsigned 32-bit and debited with
// no range test: a size larger than what is left makes a counter wrap to a
// large value, and the walk goes on until a read comes up short, a tag is
// unknown or every request is served.  Results depend on exactly that (a
// list shorter than its type seeks far ahead and fails at the next read), so
// a check that stops a counter at zero changes what the library returns.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/scratch.h"
#include "core/status.h"

namespace avimemo {

// Reads exactly n bytes into buffer, which holds at least n + 1 bytes: on
// success the n bytes followed by one NUL.  A short read closes the file and
// returns ST_READ_FAILED with the counter untouched.  riffRemaining may be
// null.
Status ReadExact(CFile& file, uint8_t* buffer, uint32_t n, uint32_t* riffRemaining);

// Passes over n bytes with one seek.  A failing seek closes the file and
// returns ST_READ_FAILED with the counter untouched.
Status SkipBytes(CFile& file, uint32_t n, uint32_t* riffRemaining);

// A consumer's read of a tag, size or list type: one Read of 4 bytes into a
// zeroed area of 5.  A short read closes the file (ST_READ_FAILED).  After a
// full read riffRemaining and, when given, chunkRemaining are debited by 4.
Status ReadField4(CFile& file, uint8_t (&area)[5], uint32_t* riffRemaining,
                  uint32_t* chunkRemaining);

// The size field of a private sub-chunk, read as ReadField4 reads it.  A
// size of 0xFFFFFFFF is refused by every reader of the private area, the
// file closed, with ST_ALLOC_FAILED: no buffer of size + 1 bytes exists, and
// neither does a size raised to even.
Status ReadSubChunkSize(CFile& file, uint32_t* size, uint32_t* riffRemaining,
                        uint32_t* chunkRemaining);

// Where a tag may follow a payload of odd size and the walk or the list goes
// on: the next min(4, limit) bytes (limit at least 1) in one read.  A first
// byte of 0x00 is the RIFF pad byte, which no tag begins with: it is
// consumed, riffRemaining and, when given, chunkRemaining debited by 1, and
// the bytes after it move to the front of area.  *held receives the count of
// bytes in area that were read but are not yet debited: the start of the
// next tag.  A writer that does not pad loses nothing, the byte being the
// first of the tag.  A short read closes the file (ST_READ_FAILED).
Status ReadPastPadByte(CFile& file, uint32_t limit, uint8_t (&area)[5], uint32_t* held,
                       uint32_t* riffRemaining, uint32_t* chunkRemaining);

// Completes a four-byte field of which held bytes (0 to 4) are in area
// already: reads the others with one read (none when held is 4), then
// debits 4 as ReadField4 does.
Status CompleteField4(CFile& file, uint8_t (&area)[5], uint32_t held, uint32_t* riffRemaining,
                      uint32_t* chunkRemaining);

// Called before a payload of n bytes is allocated: a payload larger than
// what is left of the file closes it and gives ST_READ_FAILED (the status
// its short read would give) so that no size a file declares turns into a
// large allocation; n + 1 that does not fit in 32 bits gives ST_ALLOC_FAILED
// with the file closed.
Status CheckPayload(CFile& file, uint32_t n);

// Checks that n bytes can be held and are present, allocates n + 1 bytes and
// reads the payload into them, debiting riffRemaining and chunkRemaining by
// n.  On failure the file is closed and the buffer released.
Status ReadPayload(CFile& file, uint32_t n, ScratchBuffer& buffer, uint32_t* chunkRemaining,
                   uint32_t* riffRemaining);

// A payload of which no more than its first cap bytes are used: checked as
// ReadPayload checks it, before anything is read; then min(n, cap) bytes are
// read into min(n, cap) + 1 bytes of buffer and the rest is passed over with
// one seek.  Both counters are debited by n, as for a whole read.
Status ReadPayloadPrefix(CFile& file, uint32_t n, uint32_t cap, ScratchBuffer& buffer,
                         uint32_t* chunkRemaining, uint32_t* riffRemaining);

}  // namespace avimemo
