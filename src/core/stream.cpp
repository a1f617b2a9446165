#include "core/stream.h"

#include <cstring>

namespace avimemo {

Status ReadExact(CFile& file, uint8_t* buffer, uint32_t n) {
  if (n == UINT32_MAX) {  // n + 1 bytes cannot exist; callers check payloads first
    file.Close();
    return ST_READ_FAILED;
  }
  std::memset(buffer, 0, static_cast<size_t>(n) + 1);
  if (file.Read(buffer, n) != n) {
    file.Close();
    return ST_READ_FAILED;
  }
  return ST_OK;
}

Status SkipBytes(CFile& file, uint32_t n) {
  if (n == 0) return ST_OK;
  try {
    // Widened with a zero high half: an offset is never negative.
    file.Seek(static_cast<int64_t>(static_cast<uint64_t>(n)), CFile::current);
  } catch (const CFileException&) {
    file.Close();
    return ST_READ_FAILED;
  }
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

}  // namespace avimemo
