// Reading a movie's chunks by their file positions, for the tool's readers of
// the standard header and INFO lists.  Nothing here trusts a declared size:
// every span is cut to what encloses it, and payloads are read only up to a
// cap the caller gives, so a chunk that declares gigabytes costs its prefix.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/status.h"

namespace avimemo {

// A chunk as its header declares it, and where it stands.
struct ChunkHead {
  uint8_t tag[4] = {0, 0, 0, 0};
  uint32_t size = 0;      // as declared
  uint64_t payload = 0;   // file offset of the first payload byte
  uint64_t end = 0;       // payload + size, cut to the enclosing end
  bool cut = false;       // the declared size runs past the enclosing end
};

// Reads n bytes at file offset at.  ST_READ_FAILED when a seek fails or the
// file delivers fewer.
Status ReadAt(CFile& file, uint64_t at, uint8_t* out, uint32_t n);

// The chunk header at at, which must lie inside [at, end): ST_READ_FAILED
// when fewer than 8 bytes are left before end or the read falls short.
Status ReadChunkHead(CFile& file, uint64_t at, uint64_t end, ChunkHead& head);

// Where the chunk after head begins: right after its payload, or one byte
// later when the size is odd and that byte is 0x00, the pad byte writers
// add (no tag begins with 0x00; a writer that does not pad loses nothing).
Status NextChunkAt(CFile& file, const ChunkHead& head, uint64_t end, uint64_t& next);

// The first min(payload length, cap) bytes of head's payload into out.
// *got receives the count.
Status ReadPayloadHead(CFile& file, const ChunkHead& head, uint8_t* out, uint32_t cap,
                       uint32_t* got);

// The type of head when it is a "LIST" that holds one; else type stays
// all zero, which no list type is.
Status ListType(CFile& file, const ChunkHead& head, uint8_t (&type)[4]);

// Hands each chunk between from and end to visit(head, stop), in file
// order, passing over pad bytes; ends at end, when visit sets stop, or at
// the first failure, whose status it returns.
template <typename Visit>
Status ForEachChunk(CFile& file, uint64_t from, uint64_t end, Visit visit) {
  uint64_t at = from;
  bool stop = false;
  while (!stop && at < end && end - at >= 8) {
    ChunkHead head;
    Status st = ReadChunkHead(file, at, end, head);
    if (st == ST_OK) st = visit(head, stop);
    if (st == ST_OK && !stop) st = NextChunkAt(file, head, end, at);
    if (st != ST_OK) return st;
  }
  return ST_OK;
}

// The same over the sub-chunks of the list head, after its type.
template <typename Visit>
Status ForEachSubChunk(CFile& file, const ChunkHead& list, Visit visit) {
  return ForEachChunk(file, list.payload + 4, list.end, visit);
}

}  // namespace avimemo
