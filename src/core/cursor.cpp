/*
 * Moves through the file and debits the counters only after a step succeeds, so a failed one
 * leaves its bytes uncounted. ReadPastPadByte reads ahead without debiting what it holds;
 * CompleteField4 must follow to finish the field and settle those bytes.
 */
#include "core/cursor.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/stream.h"

namespace avimemo {

Status Cursor::Read4(uint8_t (&area)[5]) {
  std::memset(area, 0, sizeof area);
  if (file_.Read(area, 4) != 4) {
    file_.Close();
    return ST_READ_FAILED;
  }
  Debit(4);
  return ST_OK;
}

Status Cursor::Read(uint8_t* buffer, uint32_t n) {
  Status st = ReadExact(file_, buffer, n);
  if (st == ST_OK) Debit(n);
  return st;
}

Status Cursor::Skip(uint32_t n) {
  Status st = SkipBytes(file_, n);
  if (st == ST_OK) Debit(n);
  return st;
}

Status Cursor::ReadSubChunkSize(uint32_t* size) {
  uint8_t field[5];
  Status st = Read4(field);
  if (st != ST_OK) return st;
  *size = ReadLE32(field);
  if (*size == UINT32_MAX) {
    file_.Close();
    return ST_ALLOC_FAILED;
  }
  return ST_OK;
}

Status Cursor::ReadPayload(uint32_t n, ScratchBuffer& buffer) {
  return ReadPayloadPrefix(n, n, buffer);
}

Status Cursor::ReadPayloadPrefix(uint32_t n, uint32_t cap, ScratchBuffer& buffer) {
  // Checks all n bytes, not just those kept, before anything is allocated.
  Status st = CheckPayload(file_, n);
  if (st != ST_OK) return st;
  const uint32_t kept = n < cap ? n : cap;
  if (!buffer.Allocate(static_cast<size_t>(kept) + 1)) {
    file_.Close();
    return ST_ALLOC_FAILED;
  }
  st = Read(buffer.data(), kept);
  // With n 300 and cap 256, 256 bytes are read and 44 skipped, debiting 300 in all.
  if (st == ST_OK) st = Skip(n - kept);
  if (st != ST_OK) buffer.Release();
  return st;
}

Status Cursor::ReadPastPadByte(uint8_t (&area)[5], uint32_t* held) {
  std::memset(area, 0, sizeof area);
  const uint32_t n = Left() < 4 ? Left() : 4;
  if (file_.Read(area, n) != n) {
    file_.Close();
    return ST_READ_FAILED;
  }
  *held = n;
  if (n != 0 && area[0] == 0) {
    // The fifth byte is zero, so the shift also clears the last place.
    std::memmove(area, area + 1, 4);
    --*held;
    Debit(1);
  }
  return ST_OK;
}

Status Cursor::CompleteField4(uint8_t (&area)[5], uint32_t held) {
  if (held < 4) {
    const uint32_t more = 4 - held;
    if (file_.Read(area + held, more) != more) {
      file_.Close();
      return ST_READ_FAILED;
    }
  }
  area[4] = 0;
  // Covers the held bytes too: after a pad byte and 3 held, one more is read but 4 are debited.
  Debit(4);
  return ST_OK;
}

}  // namespace avimemo
