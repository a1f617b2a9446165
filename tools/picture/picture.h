// The picture of a movie for a catalogue: the camera's own thumbnail (the
// JPEG in the private "thum" sub-chunk) or else the first frame of the video
// stream, as a JPEG 160 pixels wide of at most 16 KB.  Knows nothing of the
// tool: it reads the movie through a callback and hands back bytes and words.
//
//   avimemo_picture::PictureMaker maker;          // one per worker thread
//   avimemo_picture::ByteSource source{readAt, length};
//   PictureResult r = maker.Make(source);
//   if (r.made) write r.jpeg; else show the placeholder and r.reason
//
// docs/pictures.md says where pictures come from and which build makes
// which.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "byte_source.h"
#include "picture_bounds.h"

namespace avimemo_picture {

struct PictureResult {
  bool made = false;
  // made: a JPEG of kPictureWidth x height pixels, at most kMaxPictureBytes.
  std::vector<uint8_t> jpeg;
  uint32_t width = 0;
  uint32_t height = 0;
  // made: kFromCameraThumbnail or kFromFirstFrame.
  std::string from;
  // !made: why not, in words, for the movie's row ("the video stream's codec
  // 'H264' has no decoder in this build").
  std::string reason;
};

inline constexpr const char* kFromCameraThumbnail = "camera thumbnail";
inline constexpr const char* kFromFirstFrame = "first frame";

// What this build can decode (docs/pictures.md).
struct PictureDecoders {
  bool jpeg = false;   // Motion JPEG frames and thumbnails scaled (libturbojpeg)
  bool other = false;  // the other codecs (libavcodec and libswscale)
};
PictureDecoders BuildDecoders();
// "libturbojpeg, libavcodec" or "none": for a version line or the docs.
std::string BuildDecodersText();

class PictureMaker {
 public:
  PictureMaker();
  ~PictureMaker();
  PictureMaker(const PictureMaker&) = delete;
  PictureMaker& operator=(const PictureMaker&) = delete;

  // The movie's picture.  Never throws for what the movie holds; reads are
  // bounded (picture_bounds.h) and the buffers are kept for the next call.
  PictureResult Make(const ByteSource& movie);

  // Whether the "thum" sub-chunk holds a JPEG (its markers are sane and it
  // ends), found by reading, not decoding.
  bool HasCameraThumbnail(const ByteSource& movie);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The same with a maker of their own: for a single movie.
PictureResult MakePicture(const ByteSource& movie);
bool HasCameraThumbnail(const ByteSource& movie);

// A plain mid-grey JPEG of kPictureWidth x kPlaceholderHeight, the same in
// every build (no encoder needed): for a movie whose picture was not made.
const std::vector<uint8_t>& PlaceholderJpeg();

}  // namespace avimemo_picture
