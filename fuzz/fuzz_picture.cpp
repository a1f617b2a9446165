// The picture maker on the bytes of a movie: the thumbnail locator, the
// frame walk, the JPEG reader, and the decoders the build links
// (libturbojpeg, libavcodec with libswscale) on whatever frame the input
// holds.  One maker serves every input, as a worker's serves its movies.
// Beside the sanitizers it checks what the caller is promised: a picture
// 160 pixels wide of at most 16 KB whose header says the size reported, or
// none and a reason; reads that stay inside the movie; a thumbnail said to
// be there either made the picture or is named in the reason.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "jpeg_layout.h"
#include "picture.h"

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

void CheckPicture(const avimemo_picture::PictureResult& r) {
  using namespace avimemo_picture;
  if (!r.made) {
    Require(!r.reason.empty() && r.jpeg.empty() && r.from.empty());
    return;
  }
  Require(r.reason.empty());
  Require(r.from == kFromCameraThumbnail || r.from == kFromFirstFrame);
  Require(!r.jpeg.empty() && r.jpeg.size() <= kMaxPictureBytes);
  const JpegLayout l = ReadJpegLayout(r.jpeg.data(), r.jpeg.size());
  Require(l.valid && l.end == r.jpeg.size() && l.huffmanTables);
  Require(l.width == kPictureWidth && r.width == l.width && r.height == l.height);
  Require(r.height >= 1 && r.height <= kMaxPictureHeight);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static avimemo_picture::PictureMaker maker;
  avimemo_picture::ByteSource source;
  source.length = size;
  source.readAt = [data, size](uint64_t at, uint8_t* out, size_t n) -> size_t {
    // The maker asks for nothing past the end it was told.
    Require(at < size && n <= size - at);
    std::memcpy(out, data + at, n);
    return n;
  };
  const bool thumbnail = maker.HasCameraThumbnail(source);
  const avimemo_picture::PictureResult r = maker.Make(source);
  CheckPicture(r);
  if (thumbnail && !r.made) Require(r.reason.rfind("camera thumbnail: ", 0) == 0);
  if (!thumbnail) Require(r.from != avimemo_picture::kFromCameraThumbnail);
  return 0;
}
