// Where the parts of a movie that make its picture are: the video stream's
// format (from "LIST hdrl"), the camera's thumbnail (the "thum" sub-chunk of
// the private area in a top-level "JUNK" chunk) and the frames ("LIST
// movi").  One pass over the top-level chunks up to "LIST movi".
#pragma once

#include <cstdint>
#include <vector>

#include "window_reader.h"

namespace avimemo_picture {

// A payload: its first byte and its size as declared.
struct Span {
  bool found = false;
  uint64_t offset = 0;
  uint32_t size = 0;
};

struct VideoStream {
  bool found = false;
  // Its place among the stream lists, which names its chunks ("00dc").
  uint32_t number = 0;
  uint8_t handler[4] = {0, 0, 0, 0};      // "strh" fccHandler
  uint8_t compression[4] = {0, 0, 0, 0};  // "strf" biCompression
  int32_t width = 0;
  int32_t height = 0;  // positive: bottom-up rows (uncompressed formats)
  uint16_t bitCount = 0;
  bool hasFormat = false;  // a bitmap header of 40 bytes or more
  // What "strf" holds after its 40-byte bitmap header (decoder settings of
  // some codecs; the palette of 8-bit frames).
  std::vector<uint8_t> extra;
};

struct MovieLayout {
  bool avi = false;  // "RIFF" of form "AVI "
  VideoStream video;
  Span thumbnail;
  Span movi;  // the list's chunks, after its type "movi"
};

enum class LayoutScope {
  kThumbnailOnly,  // stops at the thumbnail, or at "LIST movi"
  kEverything,
};

// headerList: the buffer the header list is read into, kept by the caller.
MovieLayout LocateParts(WindowReader& reader, LayoutScope scope,
                        std::vector<uint8_t>& headerList);

}  // namespace avimemo_picture
