/*
 * Walks the chunks of a list, starting past its 4-byte type, and keeps the first entry for each
 * printable tag. A failure returns at once and leaves the entries gathered so far in out.
 */
#include "chunks/info_tags.h"

#include <cstring>

#include "core/byte_order.h"

namespace avimemo {

namespace {

bool Printable(const uint8_t (&tag)[4]) {
  for (uint8_t b : tag)
    if (b < 0x20 || b > 0x7E) return false;
  return true;
}

bool Seen(const MovieFacts& out, const uint8_t (&tag)[4]) {
  for (const InfoTag& t : out.info)
    if (std::memcmp(t.tag, tag, 4) == 0) return true;
  return false;
}

}  // namespace

Status ReadInfoTags(CFile& file, const ChunkHead& list, MovieFacts& out) {
  out.hasInfo = true;
  uint8_t text[kInfoTextCap];
  uint64_t at = list.payload + 4;
  // The first test keeps the unsigned subtraction from wrapping; a tail under 8 bytes ends the
  // walk without error.
  while (at < list.end && list.end - at >= 8) {
    ChunkHead head;
    Status st = ReadChunkHead(file, at, list.end, head);
    if (st != ST_OK) return st;
    if (Printable(head.tag) && !Seen(out, head.tag) && out.info.size() < kMaxInfoTags) {
      uint32_t got = 0;
      st = ReadPayloadHead(file, head, text, sizeof text, &got);
      if (st != ST_OK) return st;
      InfoTag tag;
      std::memcpy(tag.tag, head.tag, 4);
      tag.text.assign(reinterpret_cast<const char*>(text), got);
      // Keeps the size from the chunk head, while the text holds only the got bytes.
      tag.declared = head.size;
      out.info.push_back(std::move(tag));
    }
    st = NextChunkAt(file, head, list.end, at);
    if (st != ST_OK) return st;
  }
  return ST_OK;
}

}  // namespace avimemo
