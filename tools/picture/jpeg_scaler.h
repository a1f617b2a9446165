// libturbojpeg's part: JPEGs decoded at the smallest of its DCT scales that
// still gives kPictureWidth pixels or more, and pictures encoded within
// kMaxPictureBytes.  Built only where libturbojpeg is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "jpeg_layout.h"
#include "resize_rgb.h"
#include "rgb_image.h"

namespace avimemo_picture {

class JpegScaler {
 public:
  JpegScaler();
  ~JpegScaler();
  JpegScaler(const JpegScaler&) = delete;
  JpegScaler& operator=(const JpegScaler&) = delete;

  // Decodes the JPEG (laid out as layout says, IsDecodable) into picture,
  // whose width and height the caller has set.  False, with why, when the
  // decoder fails; a decoder warning (damaged data further on) still gives
  // the picture.
  bool Decode(const uint8_t* jpeg, size_t n, const JpegLayout& layout, RgbImage& picture,
              std::string* why);

  // Encodes the picture at the first of kQualities whose JPEG fits in
  // kMaxPictureBytes.  False, with why, when none does.
  bool Encode(const RgbImage& picture, std::vector<uint8_t>& out, std::string* why);

 private:
  void* decoder_ = nullptr;
  void* encoder_ = nullptr;
  unsigned char* encoded_ = nullptr;  // libturbojpeg's buffer, for the tallest picture
  unsigned long encodedCapacity_ = 0;
  RgbImage scaled_;
  RgbResizer resizer_;
};

}  // namespace avimemo_picture
