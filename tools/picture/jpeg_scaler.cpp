/*
 * Decodes JPEGs and encodes RGB pictures through libturbojpeg, with the handles and the output
 * buffer kept for the object's life. Decode lets the library shrink the image while decoding, and
 * resizer_ then brings it to the size the caller set in picture. The constructor reports no
 * failure; Decode and Encode test for null instead.
 */
#include "jpeg_scaler.h"

#include <turbojpeg.h>

#include <cstring>

#include "picture_bounds.h"
#include "picture_size.h"

namespace avimemo_picture {

JpegScaler::JpegScaler() {
  decoder_ = tjInitDecompress();
  encoder_ = tjInitCompress();
  // The worst-case size for this chroma subsampling, which must match the one Encode uses, because
  // TJFLAG_NOREALLOC forbids growing the buffer.
  encodedCapacity_ = tjBufSize(kPictureWidth, kMaxPictureHeight, TJSAMP_420);
  encoded_ = tjAlloc(static_cast<int>(encodedCapacity_));
}

JpegScaler::~JpegScaler() {
  if (encoded_ != nullptr) tjFree(encoded_);
  if (decoder_ != nullptr) tjDestroy(decoder_);
  if (encoder_ != nullptr) tjDestroy(encoder_);
}

bool JpegScaler::Decode(const uint8_t* jpeg, size_t n, const JpegLayout& layout,
                        RgbImage& picture, std::string* why) {
  if (decoder_ == nullptr) {
    *why = "the JPEG decoder could not be started";
    return false;
  }
  // The smallest scale of the decoder's whose width still reaches the
  // picture's; a frame narrower than the picture is decoded whole and grown.
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  const int w = static_cast<int>(layout.width), h = static_cast<int>(layout.height);
  int sw = w, sh = h;
  for (int i = 0; i < count; ++i) {
    const tjscalingfactor f = factors[i];
    if (f.num > f.denom) continue;
    // TJSCALED rounds up: a width of 1001 at 1/2 gives 501.
    const int fw = TJSCALED(w, f), fh = TJSCALED(h, f);
    if (fw >= static_cast<int>(kPictureWidth) && fw < sw) {
      sw = fw;
      sh = fh;
    }
  }
  // When the scaled size is already the picture's, decoding writes straight into it and the resize
  // is skipped.
  const bool direct = static_cast<uint32_t>(sw) == picture.width &&
                      static_cast<uint32_t>(sh) == picture.height;
  RgbImage& target = direct ? picture : scaled_;
  target.Resize(static_cast<uint32_t>(sw), static_cast<uint32_t>(sh));
  // Fast integer DCT and plain chroma upsampling: at a picture's size the
  // differences do not show.  Progressive images are held to 500 scans.
  const int flags = TJFLAG_FASTDCT | TJFLAG_FASTUPSAMPLE | TJFLAG_LIMITSCANS;
  if (tjDecompress2(decoder_, jpeg, static_cast<unsigned long>(n), target.pixels.data(), sw, 0,
                    sh, TJPF_RGB, flags) != 0 &&
      tjGetErrorCode(decoder_) != TJERR_WARNING) {
    *why = std::string("the JPEG decoder failed: ") + tjGetErrorStr2(decoder_);
    return false;
  }
  if (!direct) resizer_.Resize(scaled_, picture);
  return true;
}

bool JpegScaler::Encode(const RgbImage& picture, std::vector<uint8_t>& out, std::string* why) {
  if (encoder_ == nullptr || encoded_ == nullptr) {
    *why = "the JPEG encoder could not be started";
    return false;
  }
  // Declared outside the loop so the failure message can give the length reached at the last
  // quality.
  unsigned long size = 0;
  for (int quality : kQualities) {
    unsigned char* buffer = encoded_;
    // tjCompress2 overwrites size with the JPEG's length, so the capacity is set again for each
    // quality.
    size = encodedCapacity_;
    if (tjCompress2(encoder_, picture.pixels.data(), static_cast<int>(picture.width), 0,
                    static_cast<int>(picture.height), TJPF_RGB, &buffer, &size, TJSAMP_420,
                    quality, TJFLAG_NOREALLOC | TJFLAG_FASTDCT) != 0) {
      *why = std::string("the JPEG encoder failed: ") + tjGetErrorStr2(encoder_);
      return false;
    }
    if (size <= kMaxPictureBytes) {
      out.assign(buffer, buffer + size);
      return true;
    }
  }
  *why = "the picture takes " + BytesText(size) + " even at quality " +
         std::to_string(kQualities[sizeof kQualities / sizeof kQualities[0] - 1]) +
         ", more than " + BytesText(kMaxPictureBytes);
  return false;
}

}  // namespace avimemo_picture
