// The movie's own facts, as every movie tool shows them: its length, frame
// rate and size, the video's FourCC, each stream's format and duration, the
// standard INFO texts and the IDIT dates.  Read from the first RIFF by a walk
// of its own: its header list, every INFO list and IDIT chunk at its top
// level or inside the header list, and the legacy index ("idx1") after the
// frames, which it counts; "movi" is passed over unread.
//
// For the tool, not the exports: these objects stay out of the shipped
// library.  The reading is bounded whatever the movie declares: a header
// chunk costs at most kHeaderChunkCap bytes, an INFO text kInfoTextCap and an
// IDIT kDateTextCap; no more than kMaxAudioStreams streams, kMaxInfoLists
// INFO lists, kMaxInfoTags tags over all of them and kMaxDateChunks IDIT
// chunks are kept; the walk visits at most kMaxTopChunks chunks of the top
// level; idx1 is read kIndexBlock bytes at a time, at most kIndexCap bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/movie_path.h"
#include "core/status.h"
#include "facts/chunk_span.h"

namespace avimemo {

constexpr uint32_t kHeaderChunkCap = 64;    // avih 56, strh 56, strf 40 (bitmap, extensible wave)
constexpr uint32_t kInfoTextCap = 4096;     // bytes of one INFO text that are read
constexpr uint32_t kMaxInfoTags = 64;       // INFO tags kept, over all the lists
constexpr uint32_t kMaxInfoLists = 8;       // INFO lists kept
constexpr uint32_t kMaxAudioStreams = 16;   // audio streams that are kept
constexpr uint32_t kDateTextCap = 64;       // bytes of one IDIT that are read
constexpr uint32_t kMaxDateChunks = 4;      // IDIT chunks kept
constexpr uint32_t kMaxTopChunks = 1024;    // chunks of the RIFF body's top level visited
constexpr uint32_t kIndexBlock = 4096;      // idx1 bytes read at a time (256 entries)
constexpr uint64_t kIndexCap = 32u << 20;   // idx1 bytes counted: 2,097,152 entries

// Where an INFO list or an IDIT stands: at the RIFF body's top level or
// inside the header list.
enum class Place { kTopLevel, kHeaderList };

// A stream header's timing ("strh"): its unit of time is scale / rate
// seconds, and length counts its chunks (sampleSize 0) or its samples of
// sampleSize bytes.
struct StreamTiming {
  bool has = false;  // the header is long enough to hold length
  uint32_t scale = 0, rate = 0, start = 0, length = 0;
  bool hasSampleSize = false;
  uint32_t sampleSize = 0;
};

// One stream's entries in idx1.
struct IndexTally {
  uint32_t chunks = 0;
  uint64_t bytes = 0;  // the sizes the entries give
};

struct AudioStreamFacts {
  uint32_t stream = 0;  // its number among the header list's stream lists, from 0
  StreamTiming timing;
  // The format record ("strf") held the format tag, channels and rate.
  bool hasFormat = false;
  uint16_t formatTag = 0;  // WAVE_FORMAT_*: 0x0001 PCM, 0x0055 MP3, 0xFFFE extensible, ...
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  bool hasByteRate = false;  // the record holds AvgBytesPerSec and BlockAlign
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  bool hasBitsPerSample = false;  // the record is long enough to hold it
  uint16_t bitsPerSample = 0;
  // An extensible record (format tag 0xFFFE) whose sub-format GUID is the
  // standard one built on a wave format tag: that tag (1 PCM, 3 IEEE
  // float, 0x2000 AC-3, ...).
  bool hasSubFormat = false;
  uint16_t subFormat = 0;
  IndexTally index;  // its entries in idx1, when facts.hasIndex
};

// One tag of an INFO list: the first min(size, kInfoTextCap) bytes of its
// text, as stored (trailing NULs and all).
struct InfoTag {
  char tag[5] = {0, 0, 0, 0, 0};
  std::string text;
  uint32_t declared = 0;  // the size the chunk declares
  // The text holds fewer bytes than declared: cut at kInfoTextCap, or by
  // the end of its list or of the file.
  bool cut = false;
};

struct InfoList {
  Place place = Place::kTopLevel;
  std::vector<InfoTag> tags;  // in file order, first of each tag only
};

// An IDIT chunk: its first kDateTextCap bytes, as stored.
struct DateChunk {
  Place place = Place::kTopLevel;
  std::string text;
  bool cut = false;  // the chunk declares more than was read
};

// What the headers say, as read; the values a tool shows are the functions
// below.  A has* flag is false when the movie lacks that piece or its chunk
// is too short to hold it.
struct MovieFacts {
  uint64_t fileLength = 0;
  // The RIFF size ends inside a chunk (the header list, say: a size of 0 as
  // a recorder that stopped leaves it): the body was read to the file's end.
  bool riffSizeIgnored = false;

  bool hasHeaderList = false;  // the first RIFF holds a "hdrl" list

  bool hasMainHeader = false;  // "avih"
  uint32_t microSecPerFrame = 0, totalFrames = 0, width = 0, height = 0;

  uint32_t streamLists = 0;  // the header list's stream lists ("strl"), counted
  bool hasVideo = false;  // a stream header of type "vids" (the first one)
  uint32_t videoStream = 0;  // its number among the stream lists, from 0
  uint8_t handler[4] = {0, 0, 0, 0};
  bool hasVideoTiming = false;
  uint32_t scale = 0, rate = 0, length = 0;
  bool hasBitmap = false;  // the video's format record
  int32_t bitmapWidth = 0, bitmapHeight = 0;
  uint8_t compression[4] = {0, 0, 0, 0};
  bool hasBitCount = false;
  uint16_t bitCount = 0;  // bits per pixel
  // The video properties header ("vprp"): the frame's aspect ratio.
  bool hasAspect = false;
  uint16_t aspectX = 0, aspectY = 0;

  bool hasOdmlFrames = false;  // OpenDML "dmlh": frames of all RIFFs of the movie
  uint32_t odmlFrames = 0;

  std::vector<AudioStreamFacts> audio;  // in stream order

  bool hasInfo = false;  // the first "INFO" list, wherever it is
  Place infoPlace = Place::kTopLevel;
  std::vector<InfoTag> info;  // in file order, first of each tag only
  std::vector<InfoList> laterInfo;  // the INFO lists after the first, in file order

  std::vector<DateChunk> dates;  // every IDIT, in file order

  // idx1 was read whole (within kIndexCap): videoIndex and each audio
  // stream's index hold its entries.
  bool hasIndex = false;
  IndexTally videoIndex;
};

// The facts' readers, handed the top-level chunks of the first RIFF one by
// one (facts/top_level_walk.h), for a walk that reads more of the movie than
// its facts; then Finish counts idx1, once the header list is known.
class FactsReader {
 public:
  explicit FactsReader(MovieFacts& out) : out_(out) {}
  Status Visit(CFile& file, const ChunkHead& head);
  Status Finish(CFile& file);

 private:
  MovieFacts& out_;
  bool hasIndex_ = false;
  ChunkHead index_;
};

// Reads the facts of the movie at path through file: opens it when file is
// not open yet (and closes it again), else reads it as it is and leaves it
// open.  A chunk that declares more than encloses it (its list, the RIFF
// body, the file) is read as far as it goes.  ST_OPEN_FAILED; ST_NOT_AVI
// for no RIFF "AVI " header; ST_READ_FAILED when a seek fails or a read
// delivers less than the file's length promised (out keeps what was read
// before).  Throws only std::bad_alloc.
Status ReadMovieFacts(CFile& file, const MoviePath& path, MovieFacts& out);

// The values shown.  Each returns false when the movie does not tell it.

// Where the frame count comes from.
enum class FrameSource {
  kNone,
  kStreamHeader,  // the video stream header's length
  kOpenDml,       // OpenDML's total ("dmlh")
  kIndex,         // the video's entries in idx1
  kMainHeader,    // the main header's total ("avih")
};

// Why the video stream header's length is no count of frames: a
// placeholder of a writer that could not go back to fill it in (0x40000000,
// 0xFFFFFFFF), or more frames than the file has room for (each is a chunk of
// 8 bytes at least).  kNone without a video stream timing, for a length of
// 0, and for a count that may be one.
enum class LengthFault { kNone, kPlaceholder, kPastTheFile };
LengthFault VideoLengthFault(const MovieFacts& facts);
bool VideoLengthUnusable(const MovieFacts& facts);

// Frames: the video stream header's length, when the header has a scale
// and a rate (the length counts the frames of every RIFF of an OpenDML
// movie, where the main header counts the first RIFF's only, and OpenDML's
// total counts MP3 audio chunks too in what ffmpeg writes); else OpenDML's
// total; else the video's entries in idx1; else, unless the length is
// unusable, the main header's total.  Counts the file has no room for are
// passed over.  None for a movie with audio streams and no video.
bool FrameCount(const MovieFacts& facts, uint32_t& frames);
FrameSource FrameCountSource(const MovieFacts& facts);
// The video stream's rate / scale, else 1,000,000 / the main header's
// microseconds per frame; none for audio without video.
bool FrameRate(const MovieFacts& facts, double& perSecond);
// The video's seconds: the frame count x the video stream's scale / rate,
// else x the main header's microseconds per frame.
bool VideoDuration(const MovieFacts& facts, double& seconds);
// The audio stream's seconds: its length x scale / rate, its length being
// samples of sampleSize bytes or chunks (sampleSize 0); a length that is a
// placeholder or needs more bytes than the file has is taken from idx1.
bool AudioDuration(const MovieFacts& facts, const AudioStreamFacts& audio, double& seconds);
// The movie's seconds: the video's; for a movie without video, its longest
// audio stream's.
bool Duration(const MovieFacts& facts, double& seconds);
// The video's format record, else the main header (not 0 x 0) of a movie
// with a video stream or with no stream list at all; a negative bitmap
// width or height (a top-down frame has a negative height) counts by its
// magnitude.
bool ImageSize(const MovieFacts& facts, uint32_t& width, uint32_t& height);
// The video stream header's handler FourCC, as other readers of these tags
// show it; when that is all zero, the format record's compression (the
// FourCC some readers call the codec tag), where compression 0 (BI_RGB,
// frames stored as they are) is "DIB ", the handler writers give such
// frames.
bool VideoCodec(const MovieFacts& facts, uint8_t (&fourcc)[4]);
// Bits a second of the video: the bytes of its idx1 entries x 8 over the
// seconds its entries last (chunks x scale / rate).
bool VideoBitRate(const MovieFacts& facts, double& bitsPerSecond);
// The audio stream's codec: an extensible record's sub-format tag, else
// the format tag.
bool AudioCodec(const AudioStreamFacts& audio, uint16_t& tag);

// The first text of tag in any INFO list, the first list first.
const InfoTag* FindInfoTag(const MovieFacts& facts, const char* tag);

}  // namespace avimemo
