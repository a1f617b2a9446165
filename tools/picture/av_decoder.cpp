/*
 * Turns one compressed video frame into an RGB picture through libavcodec and libswscale. Open
 * maps the stream's code to an allowed codec and sets up context_, packet_ and frame_, which live
 * until Close; Feed refuses to work without that context. Feed sends the bytes, then calls
 * Receive, which takes out a decoded frame if there is one and scales it into the caller's
 * picture. scaler_ outlives Close, so the next stream can reuse it.
 */
#include "av_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <mutex>

#include "four_cc.h"
#include "picture_bounds.h"
#include "picture_size.h"

namespace avimemo_picture {
namespace {

static_assert(AvDecoder::kPadding == AV_INPUT_BUFFER_PADDING_SIZE, "packet padding");

// The codecs of cameras and of the AVI movies people keep; a code that
// names another codec gets no picture rather than a decoder nobody runs
// on hostile frames here.
const AVCodecID kAllowed[] = {
    AV_CODEC_ID_MJPEG,      AV_CODEC_ID_MPEG4,      AV_CODEC_ID_MSMPEG4V1,
    AV_CODEC_ID_MSMPEG4V2,  AV_CODEC_ID_MSMPEG4V3,  AV_CODEC_ID_H263,
    AV_CODEC_ID_H264,       AV_CODEC_ID_HEVC,       AV_CODEC_ID_MPEG1VIDEO,
    AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_DVVIDEO,    AV_CODEC_ID_RAWVIDEO,
    AV_CODEC_ID_CINEPAK,    AV_CODEC_ID_MSVIDEO1,   AV_CODEC_ID_WMV1,
    AV_CODEC_ID_WMV2,       AV_CODEC_ID_WMV3,       AV_CODEC_ID_VC1,
};

// Looks the code up in libavformat's table of AVI codes and keeps the result only if kAllowed
// lists it. An unknown code gives AV_CODEC_ID_NONE, which the list lacks, so both cases end in
// Open's same refusal.
AVCodecID CodecOf(const VideoStream& v) {
  const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
  const AVCodecID id = av_codec_get_id(tables, LE32(v.compression));
  for (AVCodecID a : kAllowed) {
    if (a == id) return id;
  }
  return AV_CODEC_ID_NONE;
}

// The library's own messages would go to the tool's standard error.
void QuietLibraries() {
  // The log level is one setting for the whole process, so a single call serves every AvDecoder,
  // whichever thread builds it.
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Frames are refused before any memory is taken for them when the bitstream
// says a size beyond the limits (the stream's format was checked already).
int GetBuffer(AVCodecContext* c, AVFrame* frame, int flags) {
  if (frame->width <= 0 || frame->height <= 0 ||
      static_cast<uint32_t>(frame->width) > kMaxFrameWidth ||
      static_cast<uint32_t>(frame->height) > kMaxFrameHeight) {
    return AVERROR(EINVAL);
  }
  return avcodec_default_get_buffer2(c, frame, flags);
}

std::string ErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {0};
  av_strerror(error, text, sizeof text);
  return text;
}

}  // namespace

AvDecoder::AvDecoder() { QuietLibraries(); }

AvDecoder::~AvDecoder() {
  Close();
  sws_freeContext(scaler_);
}

// The free functions accept null and reset the pointer, so Close may run twice or after a
// half-finished Open. Freeing the context also frees its extradata.
void AvDecoder::Close() {
  avcodec_free_context(&context_);
  av_packet_free(&packet_);
  av_frame_free(&frame_);
}

// The earlier decoder goes first and later failures call Close again, so false leaves context_
// null.
bool AvDecoder::Open(const VideoStream& v, std::string* why) {
  Close();
  const AVCodecID id = CodecOf(v);
  const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
  if (codec == nullptr) {
    *why = "the video stream's codec " + FourCcText(v.compression) + " has no decoder in this build";
    return false;
  }
  context_ = avcodec_alloc_context3(codec);
  packet_ = av_packet_alloc();
  frame_ = av_frame_alloc();
  if (context_ == nullptr || packet_ == nullptr || frame_ == nullptr) {
    *why = "the decoder could not be started (out of memory)";
    Close();
    return false;
  }
  AVCodecContext* c = context_;
  c->codec_tag = LE32(v.compression);
  c->width = v.width;
  // A negative height marks rows stored top-down; the decoder gets the plain count, so -240
  // becomes 240.
  c->height = v.height < 0 ? -v.height : v.height;
  c->bits_per_coded_sample = v.bitCount;
  c->thread_count = 1;
  c->max_pixels = static_cast<int64_t>(kMaxFramePixels);
  c->get_buffer2 = GetBuffer;
  c->flags |= AV_CODEC_FLAG_LOW_DELAY;
  c->flags2 |= AV_CODEC_FLAG2_FAST;
  // Uncompressed rows stored bottom-up say so to the raw decoder the way
  // the AVI reader of the same libraries does, by a note after the format.
  const bool bottomUp = id == AV_CODEC_ID_RAWVIDEO && v.height > 0 && c->codec_tag == 0;
  // The 9 bytes are the eight letters of "BottomUp" and the closing zero. Without format extras
  // extradata_size is therefore 9; the zeroed padding allocated behind it is not counted, but
  // libavcodec may read into it.
  const size_t extra = v.extra.size() + (bottomUp ? 9 : 0);
  if (extra != 0) {
    c->extradata = static_cast<uint8_t*>(av_mallocz(extra + AV_INPUT_BUFFER_PADDING_SIZE));
    if (c->extradata == nullptr) {
      *why = "the decoder could not be started (out of memory)";
      Close();
      return false;
    }
    if (!v.extra.empty()) std::memcpy(c->extradata, v.extra.data(), v.extra.size());
    if (bottomUp) std::memcpy(c->extradata + v.extra.size(), "BottomUp", 9);
    c->extradata_size = static_cast<int>(extra);
  }
  const int error = avcodec_open2(c, codec, nullptr);
  if (error < 0) {
    *why = "the " + std::string(codec->name) + " decoder did not start: " + ErrorText(error);
    Close();
    return false;
  }
  return true;
}

AvDecoder::Fed AvDecoder::Receive(RgbImage& picture, std::string* why) {
  const int error = avcodec_receive_frame(context_, frame_);
  // No frame is ready: the decoder wants more input or is fully drained. Neither is a failure, so
  // why stays untouched.
  if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return Fed::kMore;
  if (error < 0) {
    *why = "the " + std::string(context_->codec->name) + " decoder failed: " + ErrorText(error);
    return Fed::kFailed;
  }
  // The decoded frame's own size can differ from the stream header's, so the limits and the
  // picture's height are worked out from it.
  const int w = frame_->width, h = frame_->height;
  const AVPixelFormat format = static_cast<AVPixelFormat>(frame_->format);
  uint32_t height = 0;
  if (!WithinFrameLimits(static_cast<uint32_t>(w), static_cast<uint32_t>(h), why) ||
      !PictureHeightFor(static_cast<uint32_t>(w), static_cast<uint32_t>(h), &height, why)) {
    av_frame_unref(frame_);
    return Fed::kFailed;
  }
  if (format == AV_PIX_FMT_NONE || !sws_isSupportedInput(format)) {
    *why = "the decoded frame's pixel format cannot be converted";
    av_frame_unref(frame_);
    return Fed::kFailed;
  }
  // Returns the same scaler while sizes and format stay the same; otherwise it frees the old one
  // and makes another, so the result must replace scaler_ even when null.
  scaler_ = sws_getCachedContext(scaler_, w, h, format, static_cast<int>(kPictureWidth),
                                 static_cast<int>(height), AV_PIX_FMT_RGB24, SWS_AREA, nullptr,
                                 nullptr, nullptr);
  if (scaler_ == nullptr) {
    *why = "the decoded frame could not be scaled";
    av_frame_unref(frame_);
    return Fed::kFailed;
  }
  picture.Resize(kPictureWidth, height);
  uint8_t* planes[4] = {picture.pixels.data(), nullptr, nullptr, nullptr};
  int strides[4] = {static_cast<int>(kPictureWidth * 3), 0, 0, 0};
  const int rows = sws_scale(scaler_, frame_->data, frame_->linesize, 0, h, planes, strides);
  av_frame_unref(frame_);
  if (rows != static_cast<int>(height)) {
    *why = "the decoded frame could not be scaled";
    return Fed::kFailed;
  }
  return Fed::kPicture;
}

AvDecoder::Fed AvDecoder::Feed(const uint8_t* data, size_t n, RgbImage& picture,
                               std::string* why) {
  if (context_ == nullptr) {
    *why = "no decoder is open";
    return Fed::kFailed;
  }
  int error = 0;
  if (data == nullptr) {
    // A null packet starts draining. The decoder then takes no more input until it is flushed,
    // which Feed does not do, so decoding further frames needs Open again.
    error = avcodec_send_packet(context_, nullptr);
  } else {
    av_packet_unref(packet_);
    // The bytes stay the caller's: the packet only points at them, and the
    // decoder copies what it keeps.
    packet_->data = const_cast<uint8_t*>(data);
    packet_->size = static_cast<int>(n);
    packet_->flags = AV_PKT_FLAG_KEY;
    error = avcodec_send_packet(context_, packet_);
    packet_->data = nullptr;
    packet_->size = 0;
  }
  // A frame the decoder rejects is not the end: the next may decode.
  if (error < 0 && error != AVERROR(EAGAIN) && error != AVERROR_EOF &&
      error != AVERROR_INVALIDDATA) {
    *why = "the " + std::string(context_->codec->name) + " decoder failed: " + ErrorText(error);
    return Fed::kFailed;
  }
  // Receive runs even when the send was turned down, since a frame decoded earlier may still be
  // waiting.
  const Fed got = Receive(picture, why);
  // The result stays kMore so the caller can go on to the next frame, while why tells what was
  // wrong here.
  if (got == Fed::kMore && error == AVERROR_INVALIDDATA) {
    *why = "the " + std::string(context_->codec->name) + " decoder found the frame damaged";
  }
  return got;
}

}  // namespace avimemo_picture
