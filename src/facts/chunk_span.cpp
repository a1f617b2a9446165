#include "facts/chunk_span.h"

#include "core/byte_order.h"

namespace avimemo {

Status ReadAt(CFile& file, uint64_t at, uint8_t* out, uint32_t n) {
  if (at > static_cast<uint64_t>(INT64_MAX)) return ST_READ_FAILED;
  try {
    file.Seek(static_cast<int64_t>(at), CFile::begin);
  } catch (const CFileException&) {
    return ST_READ_FAILED;
  }
  return file.Read(out, n) == n ? ST_OK : ST_READ_FAILED;
}

Status ReadChunkHead(CFile& file, uint64_t at, uint64_t end, ChunkHead& head) {
  if (at > end || end - at < 8) return ST_READ_FAILED;
  uint8_t bytes[8];
  const Status st = ReadAt(file, at, bytes, sizeof bytes);
  if (st != ST_OK) return st;
  for (int k = 0; k < 4; ++k) head.tag[k] = bytes[k];
  head.size = ReadLE32(bytes + 4);
  head.payload = at + 8;
  const uint64_t left = end - head.payload;
  head.cut = head.size > left;
  head.end = head.cut ? end : head.payload + head.size;
  return ST_OK;
}

Status NextChunkAt(CFile& file, const ChunkHead& head, uint64_t end, uint64_t& next) {
  next = head.end;
  if (head.cut || (head.size & 1) == 0 || next >= end) return ST_OK;
  uint8_t pad = 0xFF;
  const Status st = ReadAt(file, next, &pad, 1);
  if (st != ST_OK) return st;
  if (pad == 0x00) ++next;
  return ST_OK;
}

Status ReadPayloadHead(CFile& file, const ChunkHead& head, uint8_t* out, uint32_t cap,
                       uint32_t* got) {
  const uint64_t length = head.end - head.payload;
  const uint32_t n = length > cap ? cap : static_cast<uint32_t>(length);
  *got = 0;
  if (n == 0) return ST_OK;
  const Status st = ReadAt(file, head.payload, out, n);
  if (st == ST_OK) *got = n;
  return st;
}

Status ListType(CFile& file, const ChunkHead& head, uint8_t (&type)[4]) {
  for (uint8_t& b : type) b = 0;
  if (!TagIs(head.tag, "LIST") || head.end - head.payload < 4) return ST_OK;
  return ReadAt(file, head.payload, type, 4);
}

}  // namespace avimemo
