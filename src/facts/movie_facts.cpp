#include "facts/movie_facts.h"

#include <cstring>

#include "core/byte_order.h"
#include "facts/chunk_span.h"
#include "facts/index_count.h"
#include "facts/info_tags.h"
#include "facts/stream_headers.h"

namespace avimemo {

namespace {

constexpr uint32_t kMinChunk = 8;  // a chunk's header: what the smallest frame costs

bool AllZero(const uint8_t (&b)[4]) { return b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0; }

bool PrintableTag(const uint8_t (&tag)[4]) {
  for (uint8_t b : tag)
    if (b < 0x20 || b > 0x7E) return false;
  return true;
}

// What a stream header's length needs of the file: its samples of
// sampleSize bytes, or its chunks of 8 bytes at least.
bool FileHolds(const MovieFacts& facts, uint64_t count, uint64_t unitBytes) {
  return count * unitBytes <= facts.fileLength;
}

bool Placeholder(uint32_t length) { return length == 0x40000000u || length == 0xFFFFFFFFu; }

// The top level of the first RIFF body: its "hdrl", every INFO list and
// IDIT, and idx1, counted once the header list is known; every other chunk
// ("movi" too) passed over.  The walk ends at a tag that is no four
// printable characters (what follows is no chunk) or after kMaxTopChunks.
Status WalkFirstRiff(CFile& file, MovieFacts& out) {
  const uint64_t length = file.GetLength();
  out.fileLength = length;
  uint8_t header[12];
  if (length < sizeof header || ReadAt(file, 0, header, sizeof header) != ST_OK ||
      !TagIs(header, "RIFF") || !TagIs(header + 8, "AVI "))
    return ST_NOT_AVI;
  // A body that the file does not hold to its end is read as far as it
  // goes.  A size that ends inside a chunk, or leaves no room for one, is
  // no end: the chunks run on to the end of the file, as they do where a
  // recorder stopped before it could write the size.
  const uint64_t declaredEnd = 8 + static_cast<uint64_t>(ReadLE32(header + 4));
  out.riffSizeIgnored = declaredEnd < sizeof header + 8;
  ChunkHead index;
  bool hasIndex = false;
  uint32_t visited = 0;
  Status st = ForEachChunk(file, sizeof header, length, [&](const ChunkHead& head, bool& stop) {
    const uint64_t at = head.payload - 8;
    if (!out.riffSizeIgnored && at >= declaredEnd) {
      stop = true;
      return ST_OK;
    }
    if (!out.riffSizeIgnored && head.end > declaredEnd) out.riffSizeIgnored = true;
    if (!PrintableTag(head.tag) || ++visited > kMaxTopChunks) {
      stop = true;
      return ST_OK;
    }
    if (TagIs(head.tag, "IDIT")) return ReadDateChunk(file, head, Place::kTopLevel, out);
    if (TagIs(head.tag, "idx1") && !hasIndex) {
      index = head;
      hasIndex = true;
      return ST_OK;
    }
    uint8_t type[4];
    Status s = ListType(file, head, type);
    if (s == ST_OK && TagIs(type, "hdrl") && !out.hasHeaderList)
      s = ReadStreamHeaders(file, head, out);
    else if (s == ST_OK && TagIs(type, "INFO"))
      s = ReadInfoTags(file, head, Place::kTopLevel, out);
    return s;
  });
  if (st == ST_OK && hasIndex) st = CountIndex(file, index, out);
  return st;
}

bool VideoTimed(const MovieFacts& facts) {
  return facts.hasVideoTiming && facts.scale != 0 && facts.rate != 0;
}

// Audio streams and no video stream: no frames, no frame size.
bool AudioOnly(const MovieFacts& facts) { return !facts.hasVideo && !facts.audio.empty(); }

bool Frames(const MovieFacts& facts, uint32_t& frames, FrameSource& source) {
  source = FrameSource::kNone;
  if (AudioOnly(facts)) return false;
  const bool unusable = VideoLengthUnusable(facts);
  if (VideoTimed(facts) && facts.length != 0 && !unusable) {
    frames = facts.length;
    source = FrameSource::kStreamHeader;
  } else if (facts.hasOdmlFrames && facts.odmlFrames != 0 &&
             FileHolds(facts, facts.odmlFrames, kMinChunk)) {
    frames = facts.odmlFrames;
    source = FrameSource::kOpenDml;
  } else if (facts.hasIndex && facts.hasVideo) {
    frames = facts.videoIndex.chunks;
    source = FrameSource::kIndex;
  } else if (!unusable && facts.hasMainHeader && FileHolds(facts, facts.totalFrames, kMinChunk)) {
    frames = facts.totalFrames;
    source = FrameSource::kMainHeader;
  }
  return source != FrameSource::kNone;
}

}  // namespace

Status ReadMovieFacts(CFile& file, const MoviePath& path, MovieFacts& out) {
  out = MovieFacts();
  const bool opened = !file.IsOpen();
  if (opened && !file.Open(path)) return ST_OPEN_FAILED;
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

bool VideoLengthUnusable(const MovieFacts& facts) {
  if (!facts.hasVideoTiming || facts.length == 0) return false;
  return Placeholder(facts.length) || !FileHolds(facts, facts.length, kMinChunk);
}

bool FrameCount(const MovieFacts& facts, uint32_t& frames) {
  FrameSource source;
  return Frames(facts, frames, source);
}

FrameSource FrameCountSource(const MovieFacts& facts) {
  uint32_t frames = 0;
  FrameSource source;
  Frames(facts, frames, source);
  return source;
}

bool FrameRate(const MovieFacts& facts, double& perSecond) {
  if (AudioOnly(facts)) return false;
  if (VideoTimed(facts)) {
    perSecond = static_cast<double>(facts.rate) / facts.scale;
    return true;
  }
  if (facts.hasMainHeader && facts.microSecPerFrame != 0) {
    perSecond = 1e6 / facts.microSecPerFrame;
    return true;
  }
  return false;
}

bool VideoDuration(const MovieFacts& facts, double& seconds) {
  uint32_t frames = 0;
  if (!FrameCount(facts, frames)) return false;
  if (VideoTimed(facts)) {
    seconds = static_cast<double>(frames) * facts.scale / facts.rate;
    return true;
  }
  if (!facts.hasMainHeader || facts.microSecPerFrame == 0) return false;
  seconds = static_cast<double>(frames) * facts.microSecPerFrame / 1e6;
  return true;
}

bool AudioDuration(const MovieFacts& facts, const AudioStreamFacts& a, double& seconds) {
  const StreamTiming& t = a.timing;
  if (!t.has || t.scale == 0 || t.rate == 0) return false;
  const bool bySamples = t.hasSampleSize && t.sampleSize != 0;
  const uint64_t unit = bySamples ? t.sampleSize : kMinChunk;
  uint64_t count = t.length;
  if (count == 0 || Placeholder(t.length) || !FileHolds(facts, count, unit)) {
    if (!facts.hasIndex) return false;
    count = bySamples ? a.index.bytes / t.sampleSize : a.index.chunks;
  }
  seconds = static_cast<double>(count) * t.scale / t.rate;
  return true;
}

bool Duration(const MovieFacts& facts, double& seconds) {
  if (!AudioOnly(facts)) return VideoDuration(facts, seconds);
  bool any = false;
  for (const AudioStreamFacts& a : facts.audio) {
    double s = 0;
    if (AudioDuration(facts, a, s) && (!any || s > seconds)) {
      seconds = s;
      any = true;
    }
  }
  return any;
}

bool ImageSize(const MovieFacts& facts, uint32_t& width, uint32_t& height) {
  if (facts.hasBitmap) {
    const int64_t w = facts.bitmapWidth, h = facts.bitmapHeight;
    width = static_cast<uint32_t>(w < 0 ? -w : w);
    height = static_cast<uint32_t>(h < 0 ? -h : h);
    return true;
  }
  if (!facts.hasMainHeader || AudioOnly(facts)) return false;
  if (!facts.hasVideo && facts.width == 0 && facts.height == 0) return false;
  width = facts.width;
  height = facts.height;
  return true;
}

bool VideoCodec(const MovieFacts& facts, uint8_t (&fourcc)[4]) {
  if (facts.hasVideo && !AllZero(facts.handler)) {
    std::memcpy(fourcc, facts.handler, 4);
    return true;
  }
  if (!facts.hasBitmap) return false;
  std::memcpy(fourcc, AllZero(facts.compression) ? reinterpret_cast<const uint8_t*>("DIB ")
                                                 : facts.compression,
              4);
  return true;
}

bool VideoBitRate(const MovieFacts& facts, double& bitsPerSecond) {
  if (!facts.hasIndex || !VideoTimed(facts) || facts.videoIndex.chunks == 0) return false;
  const double seconds = static_cast<double>(facts.videoIndex.chunks) * facts.scale / facts.rate;
  bitsPerSecond = static_cast<double>(facts.videoIndex.bytes) * 8 / seconds;
  return true;
}

bool AudioCodec(const AudioStreamFacts& audio, uint16_t& tag) {
  if (!audio.hasFormat) return false;
  tag = audio.hasSubFormat ? audio.subFormat : audio.formatTag;
  return true;
}

const InfoTag* FindInfoTag(const MovieFacts& facts, const char* tag) {
  for (const InfoTag& t : facts.info)
    if (std::memcmp(t.tag, tag, 4) == 0) return &t;
  for (const InfoList& l : facts.laterInfo)
    for (const InfoTag& t : l.tags)
      if (std::memcmp(t.tag, tag, 4) == 0) return &t;
  return nullptr;
}

}  // namespace avimemo
