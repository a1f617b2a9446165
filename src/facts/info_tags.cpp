#include "facts/info_tags.h"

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
  return ForEachSubChunk(file, list, [&](const ChunkHead& head, bool&) {
    if (!Printable(head.tag) || Seen(out, head.tag) || out.info.size() >= kMaxInfoTags)
      return ST_OK;
    uint32_t got = 0;
    const Status st = ReadPayloadHead(file, head, text, sizeof text, &got);
    if (st != ST_OK) return st;
    InfoTag tag;
    std::memcpy(tag.tag, head.tag, 4);
    tag.text.assign(reinterpret_cast<const char*>(text), got);
    tag.declared = head.size;
    out.info.push_back(std::move(tag));
    return ST_OK;
  });
}

}  // namespace avimemo
