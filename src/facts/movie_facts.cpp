#include "facts/movie_facts.h"

#include <cstring>

#include "facts/chunk_span.h"
#include "facts/info_tags.h"
#include "facts/stream_headers.h"
#include "core/byte_order.h"

namespace avimemo {

namespace {

bool AllZero(const uint8_t (&b)[4]) { return b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0; }

// The top level of the first RIFF body: its "hdrl" and the first "INFO"
// list, wherever they stand; every other chunk ("movi" too) passed over.
Status WalkFirstRiff(CFile& file, MovieFacts& out) {
  const uint64_t length = file.GetLength();
  uint8_t header[12];
  if (length < sizeof header || ReadAt(file, 0, header, sizeof header) != ST_OK ||
      !TagIs(header, "RIFF") || !TagIs(header + 8, "AVI "))
    return ST_NOT_AVI;
  // A body that the file does not hold to its end is read as far as it goes.
  const uint64_t declaredEnd = 8 + static_cast<uint64_t>(ReadLE32(header + 4));
  const uint64_t end = declaredEnd < length ? declaredEnd : length;
  return ForEachChunk(file, sizeof header, end, [&](const ChunkHead& head, bool& stop) {
    uint8_t type[4];
    Status st = ListType(file, head, type);
    if (st == ST_OK && TagIs(type, "hdrl") && !out.hasHeaderList)
      st = ReadStreamHeaders(file, head, out);
    else if (st == ST_OK && TagIs(type, "INFO") && !out.hasInfo)
      st = ReadInfoTags(file, head, out);
    stop = out.hasHeaderList && out.hasInfo;
    return st;
  });
}

}  // namespace

Status ReadMovieFacts(CFile& file, const MoviePath& path, MovieFacts& out) {
  out = MovieFacts();
  const bool opened = !file.IsOpen();
  if (opened && !file.Open(path, 0)) return ST_OPEN_FAILED;
  Status st;
  try {
    st = WalkFirstRiff(file, out);
  } catch (...) {
    if (opened) file.Close();
    throw;
  }
  if (opened) file.Close();
  return st;
}

bool FrameCount(const MovieFacts& facts, uint32_t& frames) {
  if (facts.hasOdmlFrames && facts.odmlFrames != 0) {
    frames = facts.odmlFrames;
    return true;
  }
  if (!facts.hasMainHeader) return false;
  frames = facts.totalFrames;
  return true;
}

bool FrameRate(const MovieFacts& facts, double& perSecond) {
  if (facts.hasVideoTiming && facts.scale != 0 && facts.rate != 0) {
    perSecond = static_cast<double>(facts.rate) / facts.scale;
    return true;
  }
  if (facts.hasMainHeader && facts.microSecPerFrame != 0) {
    perSecond = 1e6 / facts.microSecPerFrame;
    return true;
  }
  return false;
}

bool Duration(const MovieFacts& facts, double& seconds) {
  if (facts.hasVideoTiming && facts.scale != 0 && facts.rate != 0) {
    uint32_t frames = facts.length;
    if (frames == 0 && facts.hasOdmlFrames) frames = facts.odmlFrames;
    seconds = static_cast<double>(frames) * facts.scale / facts.rate;
    return true;
  }
  uint32_t frames = 0;
  if (!FrameCount(facts, frames) || facts.microSecPerFrame == 0) return false;
  seconds = static_cast<double>(frames) * facts.microSecPerFrame / 1e6;
  return true;
}

bool ImageSize(const MovieFacts& facts, uint32_t& width, uint32_t& height) {
  if (facts.hasBitmap) {
    const int64_t w = facts.bitmapWidth, h = facts.bitmapHeight;
    width = static_cast<uint32_t>(w < 0 ? -w : w);
    height = static_cast<uint32_t>(h < 0 ? -h : h);
    return true;
  }
  if (!facts.hasMainHeader) return false;
  width = facts.width;
  height = facts.height;
  return true;
}

bool VideoCodec(const MovieFacts& facts, uint8_t (&fourcc)[4]) {
  if (facts.hasVideo && !AllZero(facts.handler)) {
    std::memcpy(fourcc, facts.handler, 4);
    return true;
  }
  if (facts.hasBitmap && !AllZero(facts.compression)) {
    std::memcpy(fourcc, facts.compression, 4);
    return true;
  }
  return false;
}

}  // namespace avimemo
