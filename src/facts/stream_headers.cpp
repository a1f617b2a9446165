#include "facts/stream_headers.h"

#include <cstring>

#include "facts/info_tags.h"
#include "core/byte_order.h"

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

// The stream list's header ("strh": type at 0, handler at 4, scale, rate
// and length at 20, 24 and 32) and format ("strf"), in either order.
struct StreamList {
  HeadBytes header, format;
  bool hasHeader = false, hasFormat = false;
};

void TakeVideo(const StreamList& s, MovieFacts& out) {
  out.hasVideo = true;
  const HeadBytes& h = s.header;
  if (h.Has(4, 4)) std::memcpy(out.handler, h.b + 4, 4);
  if (h.Has(32, 4)) {
    out.hasVideoTiming = true;
    out.scale = ReadLE32(h.b + 20);
    out.rate = ReadLE32(h.b + 24);
    out.length = ReadLE32(h.b + 32);
  }
  // The bitmap info header: width at 4, height at 8, compression at 16.
  const HeadBytes& f = s.format;
  if (s.hasFormat && f.Has(16, 4)) {
    out.hasBitmap = true;
    out.bitmapWidth = static_cast<int32_t>(ReadLE32(f.b + 4));
    out.bitmapHeight = static_cast<int32_t>(ReadLE32(f.b + 8));
    std::memcpy(out.compression, f.b + 16, 4);
  }
}

void TakeAudio(const StreamList& s, MovieFacts& out) {
  if (out.audio.size() >= kMaxAudioStreams) return;
  AudioStreamFacts a;
  // The wave format: tag at 0, channels at 2, samples per second at 4,
  // bits per sample at 14 (absent from the oldest, 14-byte form).
  const HeadBytes& f = s.format;
  if (s.hasFormat && f.Has(4, 4)) {
    a.hasFormat = true;
    a.formatTag = ReadLE16(f.b);
    a.channels = ReadLE16(f.b + 2);
    a.sampleRate = ReadLE32(f.b + 4);
    if (f.Has(14, 2)) {
      a.hasBitsPerSample = true;
      a.bitsPerSample = ReadLE16(f.b + 14);
    }
  }
  out.audio.push_back(a);
}

Status ReadStreamList(CFile& file, const ChunkHead& list, MovieFacts& out) {
  StreamList s;
  const Status st = ForEachSubChunk(file, list, [&](const ChunkHead& head, bool&) {
    if (TagIs(head.tag, "strh") && !s.hasHeader) {
      s.hasHeader = true;
      return ReadHead(file, head, s.header);
    }
    if (TagIs(head.tag, "strf") && !s.hasFormat) {
      s.hasFormat = true;
      return ReadHead(file, head, s.format);
    }
    return ST_OK;
  });
  if (st != ST_OK) return st;
  // A list without a stream header, or one too short to say its type, is
  // no stream anyone can name.
  if (!s.hasHeader || !s.header.Has(0, 4)) return ST_OK;
  if (TagIs(s.header.b, "vids") && !out.hasVideo) TakeVideo(s, out);
  if (TagIs(s.header.b, "auds")) TakeAudio(s, out);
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
    uint8_t type[4];
    const Status st = ListType(file, head, type);
    if (st != ST_OK) return st;
    if (TagIs(type, "strl")) return ReadStreamList(file, head, out);
    if (TagIs(type, "odml")) return ReadOdmlList(file, head, out);
    if (TagIs(type, "INFO") && !out.hasInfo) return ReadInfoTags(file, head, out);
    return ST_OK;
  });
}

}  // namespace avimemo
