/*
 * Gathers a movie's facts in one walk over its first RIFF, then derives the displayed values from
 * the filled MovieFacts without going back to the file. ReadMovieFacts runs the walk,
 * FactsReader::Visit sends each top-level chunk to its reader, and Finish counts the index last
 * because that needs the stream numbers from the header list. The value functions weigh declared
 * stream lengths against the file's size and fall back from one source to the next, returning
 * false when none serves.
 */
#include "facts/movie_facts.h"

#include <cstring>

#include "core/byte_order.h"
#include "facts/chunk_span.h"
#include "facts/index_count.h"
#include "facts/info_tags.h"
#include "facts/stream_headers.h"
#include "facts/top_level_walk.h"

namespace avimemo {

namespace {

constexpr uint32_t kMinChunk = 8;  // a chunk's header: what the smallest frame costs

bool AllZero(const uint8_t (&b)[4]) { return b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0; }

// What a stream header's length needs of the file: its samples of
// sampleSize bytes, or its chunks of 8 bytes at least.
bool FileHolds(const MovieFacts& facts, uint64_t count, uint64_t unitBytes) {
  // Both factors fit in 32 bits at every call, so the 64-bit product cannot overflow. 1,000 frames
  // at 8 bytes need a file of 8,000 bytes.
  return count * unitBytes <= facts.fileLength;
}

bool Placeholder(uint32_t length) { return length == 0x40000000u || length == 0xFFFFFFFFu; }

// The first RIFF's top level, each chunk handed to the facts' readers.
Status WalkFirstRiff(CFile& file, MovieFacts& out) {
  const uint64_t length = file.GetLength();
  out.fileLength = length;
  uint8_t header[12];
  // A file under 12 bytes or a failed read of the header is reported as no AVI, not as a read
  // failure.
  if (length < sizeof header || ReadAt(file, 0, header, sizeof header) != ST_OK ||
      !TagIs(header, "RIFF") || !TagIs(header + 8, "AVI "))
    return ST_NOT_AVI;
  TopLevelWalk walk(file, length, ReadLE32(header + 4));
  FactsReader reader(out);
  ChunkHead head;
  while (walk.Next(head)) {
    const Status st = reader.Visit(file, head);
    if (st != ST_OK) return st;
  }
  // Stored before the failure test, so it is set even when the walk broke off. Next returns false
  // at the end and on failure alike, hence the question to Failed.
  out.riffSizeIgnored = walk.RiffSizeIgnored();
  if (walk.Failed() != ST_OK) return walk.Failed();
  return reader.Finish(file);
}

// Both have to be nonzero because each serves as a divisor: scale in FrameRate, rate in the
// durations.
bool VideoTimed(const MovieFacts& facts) {
  return facts.hasVideoTiming && facts.scale != 0 && facts.rate != 0;
}

// Audio streams and no video stream: no frames, no frame size.
bool AudioOnly(const MovieFacts& facts) { return !facts.hasVideo && !facts.audio.empty(); }

// frames is written only when a source is found; source is written in every case.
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
    // The index's count is final even when it is 0: the main header is not asked after it.
    frames = facts.videoIndex.chunks;
    source = FrameSource::kIndex;
  } else if (!unusable && facts.hasMainHeader && FileHolds(facts, facts.totalFrames, kMinChunk)) {
    // A total of 0 passes the size test too, so the answer is then 0 frames rather than unknown.
    frames = facts.totalFrames;
    source = FrameSource::kMainHeader;
  }
  return source != FrameSource::kNone;
}

}  // namespace

Status FactsReader::Visit(CFile& file, const ChunkHead& head) {
  if (TagIs(head.tag, "IDIT")) return ReadDateChunk(file, head, Place::kTopLevel, out_);
  if (TagIs(head.tag, "idx1")) {
    if (!hasIndex_) {
      // Only remembered here, since counting has to wait for the header list; a second idx1 is
      // ignored.
      index_ = head;
      hasIndex_ = true;
    }
    return ST_OK;
  }
  uint8_t type[4];
  Status s = ListType(file, head, type);
  if (s == ST_OK && TagIs(type, "hdrl") && !out_.hasHeaderList)
    s = ReadStreamHeaders(file, head, out_);
  else if (s == ST_OK && TagIs(type, "INFO"))
    s = ReadInfoTags(file, head, Place::kTopLevel, out_);
  return s;
}

Status FactsReader::Finish(CFile& file) {
  return hasIndex_ ? CountIndex(file, index_, out_) : ST_OK;
}

Status ReadMovieFacts(CFile& file, const MoviePath& path, MovieFacts& out) {
  // Cleared before the file is opened, so a failed open leaves empty facts and not those of an
  // earlier movie.
  out = MovieFacts();
  // True when this call has to open the file; only then does it close it, on the normal path and
  // when an exception passes through.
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

LengthFault VideoLengthFault(const MovieFacts& facts) {
  if (!facts.hasVideoTiming || facts.length == 0) return LengthFault::kNone;
  // Tested before the size, because 0x40000000 frames would need 8 GiB and would mostly be
  // reported as past the file instead.
  if (Placeholder(facts.length)) return LengthFault::kPlaceholder;
  return FileHolds(facts, facts.length, kMinChunk) ? LengthFault::kNone : LengthFault::kPastTheFile;
}

bool VideoLengthUnusable(const MovieFacts& facts) {
  return VideoLengthFault(facts) != LengthFault::kNone;
}

bool FrameCount(const MovieFacts& facts, uint32_t& frames) {
  FrameSource source;
  return Frames(facts, frames, source);
}

FrameSource FrameCountSource(const MovieFacts& facts) {
  // Needed only as an argument; the count is dropped.
  uint32_t frames = 0;
  FrameSource source;
  Frames(facts, frames, source);
  return source;
}

bool FrameRate(const MovieFacts& facts, double& perSecond) {
  if (AudioOnly(facts)) return false;
  if (VideoTimed(facts)) {
    // Rate 30000 over scale 1001 gives about 29.97 frames a second.
    perSecond = static_cast<double>(facts.rate) / facts.scale;
    return true;
  }
  if (facts.hasMainHeader && facts.microSecPerFrame != 0) {
    // 40,000 microseconds a frame give 25 frames a second.
    perSecond = 1e6 / facts.microSecPerFrame;
    return true;
  }
  return false;
}

bool VideoDuration(const MovieFacts& facts, double& seconds) {
  uint32_t frames = 0;
  if (!FrameCount(facts, frames)) return false;
  if (VideoTimed(facts)) {
    // The product is formed in floating point, so it cannot wrap: 300 frames x 1001 / 30000 are
    // 10.01 seconds.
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
  // With 4-byte samples, a length of 441,000 needs 1,764,000 bytes in the file; at scale 1 and
  // rate 44,100 it lasts 10 seconds.
  const uint64_t unit = bySamples ? t.sampleSize : kMinChunk;
  uint64_t count = t.length;
  if (count == 0 || Placeholder(t.length) || !FileHolds(facts, count, unit)) {
    if (!facts.hasIndex) return false;
    // The index counts chunks and bytes, so samples are bytes / sampleSize, with a partial sample
    // dropped.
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
    // The first duration found is taken without a comparison, as seconds may hold anything on
    // entry.
    if (AudioDuration(facts, a, s) && (!any || s > seconds)) {
      seconds = s;
      any = true;
    }
  }
  return any;
}

bool ImageSize(const MovieFacts& facts, uint32_t& width, uint32_t& height) {
  if (facts.hasBitmap) {
    // Widened to 64 bits before the sign changes, because the lowest 32-bit value has no positive
    // counterpart in 32 bits.
    const int64_t w = facts.bitmapWidth, h = facts.bitmapHeight;
    width = static_cast<uint32_t>(w < 0 ? -w : w);
    height = static_cast<uint32_t>(h < 0 ? -h : h);
    return true;
  }
  if (!facts.hasMainHeader || AudioOnly(facts)) return false;
  // Without a video stream, 0 x 0 means that the size is not known; with one, it is returned as it
  // stands.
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
  // The blank in "DIB " is the fourth byte copied.
  std::memcpy(fourcc, AllZero(facts.compression) ? reinterpret_cast<const uint8_t*>("DIB ")
                                                 : facts.compression,
              4);
  return true;
}

bool VideoBitRate(const MovieFacts& facts, double& bitsPerSecond) {
  // No chunks would mean zero seconds, and so a division by zero below.
  if (!facts.hasIndex || !VideoTimed(facts) || facts.videoIndex.chunks == 0) return false;
  // Time comes from the index's own chunks, not from FrameCount, so that bytes and seconds cover
  // the same frames. 250 chunks at 25 a second last 10 seconds; with 1,250,000 bytes that makes
  // 1,000,000 bits a second.
  const double seconds = static_cast<double>(facts.videoIndex.chunks) * facts.scale / facts.rate;
  bitsPerSecond = static_cast<double>(facts.videoIndex.bytes) * 8 / seconds;
  return true;
}

bool AudioCodec(const AudioStreamFacts& audio, uint16_t& tag) {
  if (!audio.hasFormat) return false;
  tag = audio.hasSubFormat ? audio.subFormat : audio.formatTag;
  return true;
}

// tag has to supply at least four bytes. The result points into facts and holds only while those
// lists stay unchanged; it is null when no list has the tag.
const InfoTag* FindInfoTag(const MovieFacts& facts, const char* tag) {
  for (const InfoTag& t : facts.info)
    if (std::memcmp(t.tag, tag, 4) == 0) return &t;
  for (const InfoList& l : facts.laterInfo)
    for (const InfoTag& t : l.tags)
      if (std::memcmp(t.tag, tag, 4) == 0) return &t;
  return nullptr;
}

}  // namespace avimemo
