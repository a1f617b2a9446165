#include "movie_layout.h"

#include <cstring>

#include "four_cc.h"
#include "picture_bounds.h"

namespace avimemo_picture {
namespace {

// The private area's sub-tags; "sgps" and "egps" are followed by a pad
// byte when their size is odd, the others are not.
bool KnownPrivateTag(const uint8_t* tag, bool* padded) {
  static const char* const kPlain[] = {"ucmt", "mnrt", "cmem", "zdc2", "thum"};
  for (const char* t : kPlain) {
    if (TagIs(tag, t)) {
      *padded = false;
      return true;
    }
  }
  if (TagIs(tag, "sgps") || TagIs(tag, "egps")) {
    *padded = true;
    return true;
  }
  return false;
}

// The sub-chunks of one "JUNK" payload until "thum"; an unknown sub-tag
// (a writer's zero padding, say) ends the area.
void FindThumbnail(WindowReader& reader, uint64_t at, uint64_t end, Span& thumbnail) {
  for (uint32_t i = 0; i < kMaxPrivateSubChunks && end - at >= 8; ++i) {
    uint8_t head[8];
    if (!reader.Read(at, head, sizeof head)) return;
    bool padded = false;
    if (!KnownPrivateTag(head, &padded)) return;
    const uint32_t size = LE32(head + 4);
    if (TagIs(head, "thum")) {
      thumbnail.found = true;
      thumbnail.offset = at + 8;
      thumbnail.size = size;
      return;
    }
    const uint64_t next = at + 8 + size + (padded ? (size & 1u) : 0u);
    if (next > end) return;
    at = next;
  }
}

// The bitmap header: width at 4, height at 8, bit count at 14, compression
// at 16.
void TakeFormat(const uint8_t* f, uint32_t n, VideoStream& v) {
  if (n < 20) return;
  v.width = static_cast<int32_t>(LE32(f + 4));
  v.height = static_cast<int32_t>(LE32(f + 8));
  v.bitCount = LE16(f + 14);
  std::memcpy(v.compression, f + 16, 4);
  v.hasFormat = n >= 40;
  if (n > 40) v.extra.assign(f + 40, f + n);
}

// One "LIST strl" in memory (p: its children).  Returns whether it is a
// video stream's.
bool ReadStreamList(const uint8_t* p, uint32_t n, VideoStream& v) {
  const uint8_t* header = nullptr;
  uint32_t headerSize = 0;
  const uint8_t* format = nullptr;
  uint32_t formatSize = 0;
  uint32_t at = 0;
  while (n - at >= 8) {
    const uint32_t size = LE32(p + at + 4);
    const uint32_t body = at + 8;
    const uint32_t have = n - body < size ? n - body : size;
    if (TagIs(p + at, "strh") && header == nullptr) {
      header = p + body;
      headerSize = have;
    } else if (TagIs(p + at, "strf") && format == nullptr) {
      format = p + body;
      formatSize = have;
    }
    if (size > n - body) break;
    at = body + size + (size & 1u);
    if (at > n) break;
  }
  if (header == nullptr || headerSize < 8 || !TagIs(header, "vids")) return false;
  v.found = true;
  std::memcpy(v.handler, header + 4, 4);
  if (format != nullptr) TakeFormat(format, formatSize, v);
  return true;
}

// The children of "LIST hdrl" in memory: the first video stream list.
void ReadHeaderList(const uint8_t* p, uint32_t n, VideoStream& v) {
  uint32_t streams = 0;
  uint32_t at = 0;
  while (n - at >= 8) {
    const uint32_t size = LE32(p + at + 4);
    const uint32_t body = at + 8;
    if (TagIs(p + at, "LIST") && size >= 4 && n - body >= 4 && TagIs(p + body, "strl")) {
      const uint32_t have = n - body < size ? n - body : size;
      if (ReadStreamList(p + body + 4, have - 4, v)) {
        v.number = streams;
        return;
      }
      ++streams;
    }
    if (size > n - body) return;
    at = body + size + (size & 1u);
    if (at > n) return;
  }
}

}  // namespace

MovieLayout LocateParts(WindowReader& reader, LayoutScope scope,
                        std::vector<uint8_t>& headerList) {
  MovieLayout m;
  uint8_t head[12];
  if (!reader.Read(0, head, sizeof head) || !TagIs(head, "RIFF") || !TagIs(head + 8, "AVI ")) {
    return m;
  }
  m.avi = true;
  // A RIFF size that is 0 (a writer that never came back to it) or that
  // reaches past the file: the file's end is the body's.
  const uint64_t length = reader.Length();
  const uint64_t declared = 8 + static_cast<uint64_t>(LE32(head + 4));
  const uint64_t end = LE32(head + 4) >= 4 && declared < length ? declared : length;

  uint64_t at = 12;
  bool odd = false;
  bool headerListSeen = false;
  for (uint32_t i = 0; i < kMaxTopLevelChunks && at < end && end - at >= 8; ++i) {
    if (!reader.Read(at, head, 8)) return m;
    // The pad byte after a chunk of odd size, from a writer that pads.
    if (odd && head[0] == 0) {
      ++at;
      if (end - at < 8 || !reader.Read(at, head, 8)) return m;
    }
    const uint32_t size = LE32(head + 4);
    const uint64_t body = at + 8;
    const uint64_t bodyEnd = end - body < size ? end : body + size;
    if (TagIs(head, "LIST") && size >= 4) {
      uint8_t type[4];
      if (!reader.Read(body, type, 4)) return m;
      if (TagIs(type, "movi")) {
        m.movi.found = true;
        m.movi.offset = body + 4;
        m.movi.size = static_cast<uint32_t>(bodyEnd - body - 4);
        return m;
      }
      if (TagIs(type, "hdrl") && !headerListSeen && scope == LayoutScope::kEverything) {
        headerListSeen = true;
        const uint64_t children = bodyEnd - body - 4;
        const uint32_t n = static_cast<uint32_t>(
            children < kMaxHeaderListBytes ? children : kMaxHeaderListBytes);
        headerList.resize(n);
        const size_t got = reader.ReadUpTo(body + 4, headerList.data(), n);
        ReadHeaderList(headerList.data(), static_cast<uint32_t>(got), m.video);
      }
    } else if (TagIs(head, "JUNK") && !m.thumbnail.found) {
      FindThumbnail(reader, body, bodyEnd, m.thumbnail);
      if (m.thumbnail.found && scope == LayoutScope::kThumbnailOnly) return m;
    }
    odd = (size & 1u) != 0;
    at = body + size;
  }
  return m;
}

}  // namespace avimemo_picture
