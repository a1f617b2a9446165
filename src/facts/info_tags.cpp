/*
 * Copies INFO texts and IDIT dates from the file into MovieFacts as raw bytes, noting which were
 * cut short. Reaching a limit is no error: the surplus is skipped with ST_OK, while a failed read
 * is passed up. The order of calls decides which INFO list counts as the first.
 */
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

// Looks in one list only, so different lists may each keep the same tag.
bool Seen(const std::vector<InfoTag>& tags, const uint8_t (&tag)[4]) {
  for (const InfoTag& t : tags)
    if (std::memcmp(t.tag, tag, 4) == 0) return true;
  return false;
}

size_t TagsKept(const MovieFacts& out) {
  size_t n = out.info.size();
  for (const InfoList& l : out.laterInfo) n += l.tags.size();
  return n;
}

}  // namespace

Status ReadInfoTags(CFile& file, const ChunkHead& list, Place place, MovieFacts& out) {
  std::vector<InfoTag>* tags = nullptr;
  if (!out.hasInfo) {
    // Set before any tag is read, so even an empty list takes the first place.
    out.hasInfo = true;
    out.infoPlace = place;
    tags = &out.info;
  } else if (out.laterInfo.size() + 1 < kMaxInfoLists) {
    // The + 1 in the test counts out.info, which leaves room for seven later lists out of eight.
    out.laterInfo.emplace_back();
    out.laterInfo.back().place = place;
    tags = &out.laterInfo.back().tags;
  } else {
    return ST_OK;
  }
  size_t kept = TagsKept(out);
  uint8_t text[kInfoTextCap];
  return ForEachSubChunk(file, list, [&](const ChunkHead& head, bool&) {
    if (!Printable(head.tag) || Seen(*tags, head.tag) || kept >= kMaxInfoTags) return ST_OK;
    uint32_t got = 0;
    const Status st = ReadPayloadHead(file, head, text, sizeof text, &got);
    if (st != ST_OK) return st;
    InfoTag tag;
    // The fifth byte stays zero, so the tag also reads as a C string.
    std::memcpy(tag.tag, head.tag, 4);
    tag.text.assign(reinterpret_cast<const char*>(text), got);
    tag.declared = head.size;
    tag.cut = got < head.size;
    tags->push_back(std::move(tag));
    ++kept;
    return ST_OK;
  });
}

Status ReadDateChunk(CFile& file, const ChunkHead& head, Place place, MovieFacts& out) {
  if (out.dates.size() >= kMaxDateChunks) return ST_OK;
  uint8_t text[kDateTextCap];
  uint32_t got = 0;
  const Status st = ReadPayloadHead(file, head, text, sizeof text, &got);
  if (st != ST_OK) return st;
  DateChunk date;
  date.place = place;
  date.text.assign(reinterpret_cast<const char*>(text), got);
  date.cut = got < head.size;
  out.dates.push_back(std::move(date));
  return ST_OK;
}

}  // namespace avimemo
