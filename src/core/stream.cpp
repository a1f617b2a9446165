/*
 * Reads and passes over file bytes while keeping two unsigned counters in step: what is left of
 * the RIFF body and of the current chunk. A counter moves only after its read or seek has
 * succeeded, and a failure closes the file, so callers just hand the status up. Payloads go
 * through a size check, an allocation of n + 1 bytes and an exact read, in that order. A tag after
 * an odd-sized payload takes two calls: ReadPastPadByte, then CompleteField4 with the held count.
 */
#include "core/stream.h"

#include <cstring>

#include "core/byte_order.h"

namespace avimemo {

Status ReadExact(CFile& file, uint8_t* buffer, uint32_t n, uint32_t* riffRemaining) {
  if (n == UINT32_MAX) {  // n + 1 bytes cannot exist; callers check payloads first
    file.Close();
    return ST_READ_FAILED;
  }
  // Clearing n + 1 bytes also puts the closing NUL at buffer[n], which the read below does not
  // reach.
  std::memset(buffer, 0, static_cast<size_t>(n) + 1);
  if (file.Read(buffer, n) != n) {
    file.Close();
    return ST_READ_FAILED;
  }
  if (riffRemaining != nullptr) *riffRemaining -= n;
  return ST_OK;
}

Status SkipBytes(CFile& file, uint32_t n, uint32_t* riffRemaining) {
  if (n != 0) {
    try {
      // Widened with a zero high half: an offset is never negative.
      file.Seek(static_cast<int64_t>(static_cast<uint64_t>(n)), CFile::current);
    } catch (const CFileException&) {
      file.Close();
      return ST_READ_FAILED;
    }
  }
  *riffRemaining -= n;
  return ST_OK;
}

Status ReadField4(CFile& file, uint8_t (&area)[5], uint32_t* riffRemaining,
                  uint32_t* chunkRemaining) {
  std::memset(area, 0, sizeof area);
  if (file.Read(area, 4) != 4) {
    file.Close();
    return ST_READ_FAILED;
  }
  *riffRemaining -= 4;
  if (chunkRemaining != nullptr) *chunkRemaining -= 4;
  return ST_OK;
}

Status ReadSubChunkSize(CFile& file, uint32_t* size, uint32_t* riffRemaining,
                        uint32_t* chunkRemaining) {
  uint8_t field[5];
  Status st = ReadField4(file, field, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  *size = ReadLE32(field);
  if (*size == UINT32_MAX) {
    file.Close();
    return ST_ALLOC_FAILED;
  }
  return ST_OK;
}

Status ReadPastPadByte(CFile& file, uint32_t limit, uint8_t (&area)[5], uint32_t* held,
                       uint32_t* riffRemaining, uint32_t* chunkRemaining) {
  std::memset(area, 0, sizeof area);
  const uint32_t n = limit < 4 ? limit : 4;
  if (file.Read(area, n) != n) {
    file.Close();
    return ST_READ_FAILED;
  }
  *held = n;
  if (n != 0 && area[0] == 0) {
    // Bytes 00 'i' 'd' 'x' become 'i' 'd' 'x' 00 with held 3, and CompleteField4 then reads one
    // byte into area[3]. Only the pad byte is debited here; the three held bytes are debited there
    // as part of the full 4, so debiting them here would count them twice.
    std::memmove(area, area + 1, 4);
    --*held;
    --*riffRemaining;
    if (chunkRemaining != nullptr) --*chunkRemaining;
  }
  return ST_OK;
}

Status CompleteField4(CFile& file, uint8_t (&area)[5], uint32_t held, uint32_t* riffRemaining,
                      uint32_t* chunkRemaining) {
  if (held < 4) {
    const uint32_t more = 4 - held;
    if (file.Read(area + held, more) != more) {
      file.Close();
      return ST_READ_FAILED;
    }
  }
  area[4] = 0;
  *riffRemaining -= 4;
  if (chunkRemaining != nullptr) *chunkRemaining -= 4;
  return ST_OK;
}

Status CheckPayload(CFile& file, uint32_t n) {
  // Tested first: no file is long enough to reach this size, and the buffer
  // of n + 1 bytes is what cannot be had.
  if (n == UINT32_MAX) {
    file.Close();
    return ST_ALLOC_FAILED;
  }
  uint64_t length = file.GetLength();
  uint64_t position = file.GetPosition();
  // A seek may have left the position beyond the end, where the plain difference would wrap to a
  // huge value; 0 makes every n above 0 fail.
  uint64_t left = length > position ? length - position : 0;
  if (n > left) {
    file.Close();
    return ST_READ_FAILED;
  }
  return ST_OK;
}

namespace {

// ReadPayload once CheckPayload has passed for n or for more than n.
Status ReadCheckedPayload(CFile& file, uint32_t n, ScratchBuffer& buffer,
                          uint32_t* chunkRemaining, uint32_t* riffRemaining) {
  if (!buffer.Allocate(static_cast<size_t>(n) + 1)) {
    file.Close();
    return ST_ALLOC_FAILED;
  }
  Status st = ReadExact(file, buffer.data(), n, riffRemaining);
  if (st != ST_OK) {
    buffer.Release();
    return st;
  }
  *chunkRemaining -= n;
  return ST_OK;
}

}  // namespace

Status ReadPayload(CFile& file, uint32_t n, ScratchBuffer& buffer, uint32_t* chunkRemaining,
                   uint32_t* riffRemaining) {
  Status st = CheckPayload(file, n);
  if (st != ST_OK) return st;
  return ReadCheckedPayload(file, n, buffer, chunkRemaining, riffRemaining);
}

Status ReadPayloadPrefix(CFile& file, uint32_t n, uint32_t cap, ScratchBuffer& buffer,
                         uint32_t* chunkRemaining, uint32_t* riffRemaining) {
  Status st = CheckPayload(file, n);
  if (st != ST_OK) return st;
  // With n = 1000 and cap = 256, 256 bytes are read into a buffer of 257 and 744 are skipped.
  const uint32_t kept = n < cap ? n : cap;
  st = ReadCheckedPayload(file, kept, buffer, chunkRemaining, riffRemaining);
  if (st != ST_OK) return st;
  st = SkipBytes(file, n - kept, riffRemaining);
  // The skip has closed the file, but both counters are already down by kept; the prefix is
  // dropped so that no failed call leaves a payload behind.
  if (st != ST_OK) {
    buffer.Release();
    return st;
  }
  *chunkRemaining -= n - kept;
  return ST_OK;
}

}  // namespace avimemo
