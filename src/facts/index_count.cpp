#include "facts/index_count.h"

#include "core/byte_order.h"

namespace avimemo {

namespace {

constexpr uint32_t kEntrySize = 16;  // chunk id, flags, offset, size
static_assert(kIndexBlock % kEntrySize == 0, "blocks hold whole entries");

// An entry's stream number: the chunk id's first two characters, decimal
// digits ("01wb" is stream 1); -1 for "rec " and other ids.
int StreamNumber(const uint8_t* id) {
  if (id[0] < '0' || id[0] > '9' || id[1] < '0' || id[1] > '9') return -1;
  return (id[0] - '0') * 10 + (id[1] - '0');
}

void Take(const uint8_t* entry, MovieFacts& out) {
  const int stream = StreamNumber(entry);
  if (stream < 0) return;
  const uint32_t size = ReadLE32(entry + 12);
  // A frame's chunk is "dc" (compressed) or "db" (as it is); "pc" changes
  // the palette and is no frame.
  if (out.hasVideo && static_cast<uint32_t>(stream) == out.videoStream && entry[2] == 'd') {
    ++out.videoIndex.chunks;
    out.videoIndex.bytes += size;
    return;
  }
  for (AudioStreamFacts& a : out.audio) {
    if (a.stream == static_cast<uint32_t>(stream) && entry[2] == 'w' && entry[3] == 'b') {
      ++a.index.chunks;
      a.index.bytes += size;
      return;
    }
  }
}

}  // namespace

Status CountIndex(CFile& file, const ChunkHead& head, MovieFacts& out) {
  const uint64_t length = head.end - head.payload;
  if (head.cut || length > kIndexCap) return ST_OK;
  uint8_t block[kIndexBlock];
  const uint64_t whole = length - length % kEntrySize;
  for (uint64_t at = 0; at < whole;) {
    const uint64_t left = whole - at;
    const uint32_t n = left < kIndexBlock ? static_cast<uint32_t>(left) : kIndexBlock;
    const Status st = ReadAt(file, head.payload + at, block, n);
    if (st != ST_OK) return st;
    for (uint32_t k = 0; k < n; k += kEntrySize) Take(block + k, out);
    at += n;
  }
  out.hasIndex = true;
  return ST_OK;
}

}  // namespace avimemo
