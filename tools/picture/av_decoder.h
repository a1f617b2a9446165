// libavcodec's part: the codecs other than Motion JPEG, one frame at a time
// in the calling thread, scaled by libswscale to the picture's size.  Built
// only where libavcodec, libavformat (for its table of AVI codes alone: no
// file is opened or probed through it), libswscale and libavutil are found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "movie_layout.h"
#include "rgb_image.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace avimemo_picture {

class AvDecoder {
 public:
  AvDecoder();
  ~AvDecoder();
  AvDecoder(const AvDecoder&) = delete;
  AvDecoder& operator=(const AvDecoder&) = delete;

  // Opens the decoder of the stream's codec, when it is one this build
  // decodes, with the stream's size (already within the frame limits).
  // False, with why, when not.
  bool Open(const VideoStream& stream, std::string* why);

  enum class Fed { kPicture, kMore, kFailed };
  // Hands one frame's bytes to the decoder; data holds n bytes and then
  // kPadding zero bytes.  kPicture: the first picture is in picture, at
  // kPictureWidth wide and its height for the decoded frame's aspect.
  // Passing null (n 0) drains what the decoder holds back.
  Fed Feed(const uint8_t* data, size_t n, RgbImage& picture, std::string* why);

  void Close();

  static constexpr size_t kPadding = 64;  // AV_INPUT_BUFFER_PADDING_SIZE

 private:
  Fed Receive(RgbImage& picture, std::string* why);

  AVCodecContext* context_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwsContext* scaler_ = nullptr;
};

}  // namespace avimemo_picture
