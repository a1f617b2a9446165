// The movie's own facts, as every movie tool shows them: its length, frame
// rate and size, the video's FourCC, each audio stream's format, and the
// standard INFO texts.  Read from the first RIFF's header list and its first
// INFO list only, by a walk of its own that passes over "movi" unread.
//
// For the tool, not the exports: these objects stay out of the shipped
// library.  The reading is bounded whatever the movie declares: a header
// chunk costs at most kHeaderChunkCap bytes, an INFO text kInfoTextCap, and
// no more than kMaxAudioStreams streams and kMaxInfoTags tags are kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/movie_path.h"
#include "core/status.h"

namespace avimemo {

constexpr uint32_t kHeaderChunkCap = 64;    // avih 56, strh 56, strf 40 (video) or 16 (audio)
constexpr uint32_t kInfoTextCap = 4096;     // bytes of one INFO text that are read
constexpr uint32_t kMaxInfoTags = 64;       // tags of the INFO list that are kept
constexpr uint32_t kMaxAudioStreams = 16;   // audio streams that are kept

struct AudioStreamFacts {
  // The format record ("strf") held the format tag, channels and rate.
  bool hasFormat = false;
  uint16_t formatTag = 0;  // WAVE_FORMAT_*: 0x0001 PCM, 0x0055 MP3, ...
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  bool hasBitsPerSample = false;  // the record is long enough to hold it
  uint16_t bitsPerSample = 0;
};

// One tag of the INFO list: the first min(size, kInfoTextCap) bytes of its
// text, as stored (trailing NULs and all).
struct InfoTag {
  char tag[5] = {0, 0, 0, 0, 0};
  std::string text;
  uint32_t declared = 0;  // the size the chunk declares
};

// What the headers say, as read; the values a tool shows are the functions
// below.  A has* flag is false when the movie lacks that piece or its chunk
// is too short to hold it.
struct MovieFacts {
  bool hasHeaderList = false;  // the first RIFF holds a "hdrl" list

  bool hasMainHeader = false;  // "avih"
  uint32_t microSecPerFrame = 0, totalFrames = 0, width = 0, height = 0;

  bool hasVideo = false;  // a stream header of type "vids" (the first one)
  uint8_t handler[4] = {0, 0, 0, 0};
  bool hasVideoTiming = false;
  uint32_t scale = 0, rate = 0, length = 0;
  bool hasBitmap = false;  // the video's format record
  int32_t bitmapWidth = 0, bitmapHeight = 0;
  uint8_t compression[4] = {0, 0, 0, 0};

  bool hasOdmlFrames = false;  // OpenDML "dmlh": frames of all RIFFs of the movie
  uint32_t odmlFrames = 0;

  std::vector<AudioStreamFacts> audio;  // in stream order

  bool hasInfo = false;  // the first "INFO" list, wherever it is
  std::vector<InfoTag> info;  // in file order, first of each tag only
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
//
// Frames: OpenDML's total when the movie has one (the main header counts
// the first RIFF's frames only), else the main header's.
bool FrameCount(const MovieFacts& facts, uint32_t& frames);
// The video stream's rate / scale, else 1,000,000 / the main header's
// microseconds per frame.
bool FrameRate(const MovieFacts& facts, double& perSecond);
// Seconds: the video stream's length x scale / rate (its length counts the
// frames of every RIFF; OpenDML's total stands in when it is 0), else the
// frame count x the main header's microseconds per frame.
bool Duration(const MovieFacts& facts, double& seconds);
// The video's format record, else the main header; a negative bitmap
// width or height (a top-down frame has a negative height) counts by its
// magnitude.
bool ImageSize(const MovieFacts& facts, uint32_t& width, uint32_t& height);
// The video stream header's handler FourCC, as other readers of these tags
// show it; when that is all zero, the format record's compression (the
// FourCC some readers call the codec tag).
bool VideoCodec(const MovieFacts& facts, uint8_t (&fourcc)[4]);

}  // namespace avimemo
