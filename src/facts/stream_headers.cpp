#include "facts/stream_headers.h"

#include <cstring>

#include "core/byte_order.h"
#include "facts/info_tags.h"
#include "facts/wave_format.h"

namespace avimemo {

namespace {

// A sub-chunk's first bytes, read up to kHeaderChunkCap; a field counts only
// when the bytes cover it.
struct HeadBytes {
  uint8_t b[kHeaderChunkCap] = {};
  uint32_t n = 0;
  bool Has(uint32_t offset, uint32_t width) const { return width <= n && offset <= n - width; }
};

Status ReadHead(CFile& file, const ChunkHead& head, HeadBytes& bytes) {
  return ReadPayloadHead(file, head, bytes.b, sizeof bytes.b, &bytes.n);
}

// "avih": microseconds per frame at 0, total frames at 16, width and height
// at 32 and 36.
Status ReadMainHeader(CFile& file, const ChunkHead& head, MovieFacts& out) {
  HeadBytes h;
  const Status st = ReadHead(file, head, h);
  if (st != ST_OK || !h.Has(36, 4)) return st;
  out.hasMainHeader = true;
  out.microSecPerFrame = ReadLE32(h.b);
  out.totalFrames = ReadLE32(h.b + 16);
  out.width = ReadLE32(h.b + 32);
  out.height = ReadLE32(h.b + 36);
  return ST_OK;
}

// The stream list's header ("strh": type at 0, handler at 4, scale, rate,
// start and length at 20, 24, 28 and 32, sample size at 44), format
// ("strf") and, for video, properties ("vprp"), in any order.
struct StreamList {
  HeadBytes header, format, properties;
  bool hasHeader = false, hasFormat = false, hasProperties = false;
};

StreamTiming TimingOf(const HeadBytes& h) {
  StreamTiming t;
  if (!h.Has(32, 4)) return t;
  t.has = true;
  t.scale = ReadLE32(h.b + 20);
  t.rate = ReadLE32(h.b + 24);
  t.start = ReadLE32(h.b + 28);
  t.length = ReadLE32(h.b + 32);
  if (h.Has(44, 4)) {
    t.hasSampleSize = true;
    t.sampleSize = ReadLE32(h.b + 44);
  }
  return t;
}

void TakeVideo(const StreamList& s, uint32_t number, MovieFacts& out) {
  out.hasVideo = true;
  out.videoStream = number;
  const HeadBytes& h = s.header;
  if (h.Has(4, 4)) std::memcpy(out.handler, h.b + 4, 4);
  const StreamTiming t = TimingOf(h);
  if (t.has) {
    out.hasVideoTiming = true;
    out.scale = t.scale;
    out.rate = t.rate;
    out.length = t.length;
  }
  // The bitmap info header: width at 4, height at 8, bits per pixel at 14,
  // compression at 16.
  const HeadBytes& f = s.format;
  if (s.hasFormat && f.Has(16, 4)) {
    out.hasBitmap = true;
    out.bitmapWidth = static_cast<int32_t>(ReadLE32(f.b + 4));
    out.bitmapHeight = static_cast<int32_t>(ReadLE32(f.b + 8));
    out.hasBitCount = true;
    out.bitCount = ReadLE16(f.b + 14);
    std::memcpy(out.compression, f.b + 16, 4);
  }
  // The frame's aspect ratio at 20: x in the high half, y in the low; 0 in
  // either is none.
  const HeadBytes& p = s.properties;
  if (s.hasProperties && p.Has(20, 4)) {
    const uint32_t ratio = ReadLE32(p.b + 20);
    out.aspectX = static_cast<uint16_t>(ratio >> 16);
    out.aspectY = static_cast<uint16_t>(ratio & 0xFFFF);
    out.hasAspect = out.aspectX != 0 && out.aspectY != 0;
  }
}

void TakeAudio(const StreamList& s, uint32_t number, MovieFacts& out) {
  if (out.audio.size() >= kMaxAudioStreams) return;
  AudioStreamFacts a;
  a.stream = number;
  a.timing = TimingOf(s.header);
  if (s.hasFormat) ParseWaveFormat(s.format.b, s.format.n, a);
  out.audio.push_back(a);
}

Status ReadStreamList(CFile& file, const ChunkHead& list, MovieFacts& out) {
  StreamList s;
  const uint32_t number = out.streamLists++;
  const Status st = ForEachSubChunk(file, list, [&](const ChunkHead& head, bool&) {
    if (TagIs(head.tag, "strh") && !s.hasHeader) {
      s.hasHeader = true;
      return ReadHead(file, head, s.header);
    }
    if (TagIs(head.tag, "strf") && !s.hasFormat) {
      s.hasFormat = true;
      return ReadHead(file, head, s.format);
    }
    if (TagIs(head.tag, "vprp") && !s.hasProperties) {
      s.hasProperties = true;
      return ReadHead(file, head, s.properties);
    }
    return ST_OK;
  });
  if (st != ST_OK) return st;
  // A list without a stream header, or one too short to say its type, is
  // no stream anyone can name.
  if (!s.hasHeader || !s.header.Has(0, 4)) return ST_OK;
  if (TagIs(s.header.b, "vids") && !out.hasVideo) TakeVideo(s, number, out);
  if (TagIs(s.header.b, "auds")) TakeAudio(s, number, out);
  return ST_OK;
}

// OpenDML's "LIST odml": its "dmlh" starts with the movie's total frames.
Status ReadOdmlList(CFile& file, const ChunkHead& list, MovieFacts& out) {
  return ForEachSubChunk(file, list, [&](const ChunkHead& head, bool& stop) {
    if (!TagIs(head.tag, "dmlh")) return ST_OK;
    stop = true;
    HeadBytes h;
    const Status st = ReadHead(file, head, h);
    if (st == ST_OK && h.Has(0, 4)) {
      out.hasOdmlFrames = true;
      out.odmlFrames = ReadLE32(h.b);
    }
    return st;
  });
}

}  // namespace

Status ReadStreamHeaders(CFile& file, const ChunkHead& hdrl, MovieFacts& out) {
  out.hasHeaderList = true;
  return ForEachSubChunk(file, hdrl, [&](const ChunkHead& head, bool&) {
    if (TagIs(head.tag, "avih") && !out.hasMainHeader) return ReadMainHeader(file, head, out);
    if (TagIs(head.tag, "IDIT")) return ReadDateChunk(file, head, Place::kHeaderList, out);
    uint8_t type[4];
    const Status st = ListType(file, head, type);
    if (st != ST_OK) return st;
    if (TagIs(type, "strl")) return ReadStreamList(file, head, out);
    if (TagIs(type, "odml")) return ReadOdmlList(file, head, out);
    if (TagIs(type, "INFO")) return ReadInfoTags(file, head, Place::kHeaderList, out);
    return ST_OK;
  });
}

}  // namespace avimemo
