/*
 * Makes one small JPEG from a movie, or says in words why it can't. LocateParts finds the pieces;
 * the camera's thumbnail is tried before the first video frame, and both are read by ReadPayload
 * into a buffer with room in front. JPEG bytes from either source go through FromJpeg, which takes
 * them as stored or decodes, scales and encodes them; frames of other codecs are fed to AvDecoder
 * until it yields a picture. Buffers, pixels and decoders sit in State and are reused from call to
 * call, so two calls must not run on one maker at once.
 */
#include <cstdlib>
#include <cstring>

#include "four_cc.h"
#include "frame_chunks.h"
#include "jpeg_layout.h"
#include "movie_layout.h"
#include "picture.h"
#include "picture_size.h"
#include "rgb_image.h"
#include "standard_tables.h"
#include "stored_picture.h"
#include "window_reader.h"

#if AVIMEMO_PICTURE_TURBOJPEG
#include "jpeg_scaler.h"
#endif
#if AVIMEMO_PICTURE_AVCODEC
#include "av_decoder.h"
#endif

namespace avimemo_picture {
namespace {

// Zero bytes after a frame's, which libavcodec's readers may look at.
constexpr size_t kPadding = 64;
// Buffers that grew past this for one movie are given back after it.
constexpr size_t kKeptBufferBytes = 1024 * 1024;

// Swapping with an empty vector frees the storage, where clear() would keep it. A buffer of 1 MB
// or less stays for the next movie.
void Trim(std::vector<uint8_t>& buffer) {
  if (buffer.capacity() > kKeptBufferBytes) std::vector<uint8_t>().swap(buffer);
}

// The bytes of the payload, kStandardTablesBytes into buffer (room for the
// tables that a JPEG without them gets) and followed by kPadding zeros.
// Returns how many the file holds; fewer than the size when it is cut.
size_t ReadPayload(WindowReader& reader, const Span& span, std::vector<uint8_t>& buffer) {
  // No more room than the file can fill.
  const uint64_t left = span.offset < reader.Length() ? reader.Length() - span.offset : 0;
  // For 1000 bytes declared at offset 5000 of a 5400-byte file, left and n are both 400, so a
  // false size can't inflate the buffer. An offset past the end gives 0.
  const size_t n = static_cast<size_t>(span.size < left ? span.size : left);
  buffer.resize(kStandardTablesBytes + n + kPadding);
  uint8_t* at = buffer.data() + kStandardTablesBytes;
  const size_t got = reader.ReadUpTo(span.offset, at, n);
  // The zeros begin after the bytes really read, not after n: the buffer is reused, and a short
  // read would otherwise be followed directly by bytes of an earlier payload.
  std::memset(at + got, 0, kPadding);
  return got;
}

#if AVIMEMO_PICTURE_TURBOJPEG
// The JPEG read by ReadPayload, with the standard tables put in front of
// its scan when it has none; layout and n follow it.
const uint8_t* WithTables(std::vector<uint8_t>& buffer, size_t& n, JpegLayout& layout) {
  if (layout.huffmanTables) return buffer.data() + kStandardTablesBytes;
  // This uses up the gap that ReadPayload left, so the JPEG now starts at the buffer's first byte
  // and n and end grow by the size of the tables.
  InsertStandardTables(buffer.data(), layout.scanStart);
  n += kStandardTablesBytes;
  // An end of 0 means that no end-of-image marker was found and has to stay 0.
  if (layout.end != 0) layout.end += kStandardTablesBytes;
  layout.huffmanTables = true;
  return buffer.data();
}
#endif

// The camera's thumbnail read into buffer; false, with why, unless it is a
// whole JPEG.
bool ReadThumbnail(WindowReader& reader, const Span& span, std::vector<uint8_t>& buffer,
                   size_t* n, JpegLayout* layout, std::string* why) {
  // Checked on the declared size, so an oversized thumbnail costs no read.
  if (span.size > kMaxThumbnailBytes) {
    *why = "it is " + BytesText(span.size) + ", more than the " + BytesText(kMaxThumbnailBytes) +
           " a thumbnail is read to";
    return false;
  }
  *n = ReadPayload(reader, span, buffer);
  if (*n < span.size) {
    *why = "it is cut short: the file holds " + std::to_string(*n) + " of its " +
           std::to_string(span.size) + " bytes";
    return false;
  }
  *layout = ReadJpegLayout(buffer.data() + kStandardTablesBytes, *n);
  if (!layout->valid) {
    *why = "it is not a JPEG (" + layout->problem + ")";
    return false;
  }
  // FromFirstFrame does not make this demand of a Motion JPEG frame; there a valid layout is
  // enough to go on.
  if (layout->end == 0) {
    *why = "its JPEG has no end-of-image marker";
    return false;
  }
  return true;
}

#if AVIMEMO_PICTURE_AVCODEC
// The sizes are signed, and a height may be negative for top-down rows. They are widened before
// the sign is dropped because the absolute value of the lowest int32_t does not fit in 32 bits.
std::string StreamFramesText(const VideoStream& v) {
  return FourCcText(v.compression) + " frames of " +
         SizeText(std::llabs(static_cast<long long>(v.width)),
                  std::llabs(static_cast<long long>(v.height)));
}
#endif

}  // namespace

// What a maker keeps between calls. A decoder fills picture and Encode reads it, so Encode may run
// only after a decode that succeeded.
struct PictureMaker::State {
  std::vector<uint8_t> window, headerList, thumbnail, frame;
  RgbImage picture;
#if AVIMEMO_PICTURE_TURBOJPEG
  JpegScaler jpeg;
#endif
#if AVIMEMO_PICTURE_AVCODEC
  AvDecoder av;
#endif

  // The picture from a JPEG (a thumbnail or a Motion JPEG frame) in buffer,
  // as ReadPayload left it.
  bool FromJpeg(std::vector<uint8_t>& buffer, size_t n, JpegLayout layout, PictureResult& r,
                std::string* why) {
    const uint8_t* jpeg = buffer.data() + kStandardTablesBytes;
    std::string storedWhy;
    // Tried first because it needs no decoder and so can succeed in every build. When a decoder is
    // built in, storedWhy is dropped and the decoder's own reason is given instead.
    if (TakeAsStored(jpeg, layout, r, &storedWhy)) return true;
#if AVIMEMO_PICTURE_TURBOJPEG
    if (!IsDecodable(layout)) {
      *why = "its JPEG coding (marker 0x" + FourCcHex(layout.frameMarker) + ", " +
             std::to_string(layout.precision) + "-bit, " + std::to_string(layout.components) +
             " components) is not one the decoder reads";
      return false;
    }
    // Both size checks come before Decode, so a huge or extremely tall frame is refused on its
    // header alone.
    if (!WithinFrameLimits(layout.width, layout.height, why)) return false;
    uint32_t height = 0;
    // A JPEG marked as a field counts with twice its rows: 640x240 gives a picture 120 rows high,
    // not 60.
    const uint64_t tall = static_cast<uint64_t>(layout.height) * (layout.field ? 2 : 1);
    if (!PictureHeightFor(layout.width, tall, &height, why)) return false;
    // n and layout are copies, so the caller's values stay as they were although the buffer's
    // content moves.
    jpeg = WithTables(buffer, n, layout);
    picture.width = kPictureWidth;
    picture.height = height;
    if (!this->jpeg.Decode(jpeg, n, layout, picture, why)) return false;
    return Encode(r, why);
#else
    (void)n;
    *why = storedWhy + (layout.valid ? ", and this build has no decoder to scale it" : "");
    return false;
#endif
  }

  // r is marked as made after the encoder succeeds; r.from is left to Make.
  bool Encode(PictureResult& r, std::string* why) {
#if AVIMEMO_PICTURE_TURBOJPEG
    if (!jpeg.Encode(picture, r.jpeg, why)) return false;
    r.made = true;
    r.width = picture.width;
    r.height = picture.height;
    return true;
#else
    (void)r;
    *why = "this build has no encoder";
    return false;
#endif
  }

  // The high half comes first: 0xC2 gives "C2".
  static std::string FourCcHex(uint8_t marker) {
    static const char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[marker >> 4], kDigits[marker & 15]};
  }

  bool FromThumbnail(WindowReader& reader, const Span& span, PictureResult& r,
                     std::string* why) {
    size_t n = 0;
    JpegLayout layout;
    if (!ReadThumbnail(reader, span, thumbnail, &n, &layout, why)) return false;
    return FromJpeg(thumbnail, n, layout, r, why);
  }

  // The stream's format and codec are checked before any chunk of "movi" is read. On failure why
  // holds the reason, which Make puts into the result.
  bool FromFirstFrame(WindowReader& reader, const MovieLayout& m, PictureResult& r,
                      std::string* why) {
    const VideoStream& v = m.video;
    if (!v.found) {
      *why = "the movie has no video stream";
      return false;
    }
    if (!v.hasFormat) {
      *why = "the video stream has no bitmap format";
      return false;
    }
    const bool motionJpeg = IsMotionJpeg(v.compression);
    if (!motionJpeg) {
#if AVIMEMO_PICTURE_AVCODEC
      // The limits are applied here to the size the stream declares; a Motion JPEG frame is
      // checked in FromJpeg, on its own header.
      const uint64_t w = std::llabs(static_cast<long long>(v.width));
      const uint64_t h = std::llabs(static_cast<long long>(v.height));
      std::string limit;
      if (!WithinFrameLimits(w, h, &limit)) {
        *why = "the video stream's " + StreamFramesText(v) + ": " + limit;
        return false;
      }
      if (!av.Open(v, why)) return false;
#else
      *why = "the video stream's codec " + FourCcText(v.compression) +
             " has no decoder in this build";
      return false;
#endif
    }
    if (!m.movi.found) {
      *why = "the movie has no 'movi' list";
      return false;
    }
    FrameChunks chunks(reader, m.movi, v.number);
    uint32_t tried = 0;
    Span f;
    // One Motion JPEG frame decides the outcome, while other codecs may need several. The count is
    // tested first, so no further chunk is searched for once it is reached.
    while (tried < (motionJpeg ? 1u : kMaxFramesTried) && chunks.Next(&f)) {
      ++tried;
      if (f.size > kMaxFrameBytes) {
        *why = "frame " + std::to_string(tried) + " is " + BytesText(f.size) +
               ", more than the " + BytesText(kMaxFrameBytes) + " a frame is read to";
        return false;
      }
      const size_t n = ReadPayload(reader, f, frame);
      // A frame cut by the end of the file is still tried with the bytes there are; one with none
      // ends the search.
      if (n == 0) {
        *why = "frame " + std::to_string(tried) + " lies past the end of the file";
        return false;
      }
      if (motionJpeg) {
        const JpegLayout layout = ReadJpegLayout(frame.data() + kStandardTablesBytes, n);
        if (!layout.valid) {
          *why = "it is not a JPEG (" + layout.problem + ")";
          return false;
        }
        return FromJpeg(frame, n, layout, r, why);
      }
#if AVIMEMO_PICTURE_AVCODEC
      const AvDecoder::Fed fed =
          av.Feed(frame.data() + kStandardTablesBytes, n, picture, why);
      // Any result other than these two moves on to the next frame.
      if (fed == AvDecoder::Fed::kPicture) return Encode(r, why);
      if (fed == AvDecoder::Fed::kFailed) return false;
#endif
    }
#if AVIMEMO_PICTURE_AVCODEC
    if (!motionJpeg && tried != 0) {
      std::string drained;
      // The frames ran out without a picture, so an empty feed asks the decoder for output it may
      // be holding back. Its message goes to drained so that a reason already in why is kept.
      if (av.Feed(nullptr, 0, picture, &drained) == AvDecoder::Fed::kPicture) {
        return Encode(r, why);
      }
      if (why->empty()) *why = drained;
      if (why->empty()) {
        *why = "the decoder gave no picture for the first " + std::to_string(tried) +
               (tried == 1 ? " frame" : " frames");
      }
      return false;
    }
#endif
    // Reached only with no frame found, since a frame that was tried has returned above. What
    // remains is whether the search hit its bounds or the list ran out.
    if (chunks.StoppedAtBounds()) {
      *why = "no frame of the video stream within the first " +
             std::to_string(kMaxMoviChunks) + " chunks or " + BytesText(kMaxMoviSearchBytes) +
             " of the 'movi' list";
    } else {
      *why = "the 'movi' list holds no frame of the video stream";
    }
    return false;
  }

  // Also runs when no decoder was opened, as when the thumbnail sufficed. The header list is not
  // trimmed, as LocateParts holds it to kMaxHeaderListBytes.
  void EndMovie() {
#if AVIMEMO_PICTURE_AVCODEC
    av.Close();
#endif
    Trim(thumbnail);
    Trim(frame);
  }
};

PictureMaker::PictureMaker() : state_(new State) {}
// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
PictureMaker::~PictureMaker() = default;

PictureResult PictureMaker::Make(const ByteSource& movie) {
  State& s = *state_;
  PictureResult r;
  WindowReader reader(movie, s.window);
  const MovieLayout m = LocateParts(reader, LayoutScope::kEverything, s.headerList);
  // Nothing has been opened or read into the payload buffers yet, so EndMovie is not needed.
  if (!m.avi) {
    r.reason = "not an AVI movie";
    return r;
  }
  std::string thumbnailWhy, frameWhy;
  if (m.thumbnail.found && s.FromThumbnail(reader, m.thumbnail, r, &thumbnailWhy)) {
    r.from = kFromCameraThumbnail;
  } else if (s.FromFirstFrame(reader, m, r, &frameWhy)) {
    r.from = kFromFirstFrame;
  } else {
    // A failed attempt may have left something in r, so it starts afresh.
    r = PictureResult();
    r.reason = "first frame: " + frameWhy;
    // Both reasons are given when both attempts failed: "camera thumbnail: its JPEG has no
    // end-of-image marker; first frame: the movie has no 'movi' list".
    if (!thumbnailWhy.empty()) r.reason = "camera thumbnail: " + thumbnailWhy + "; " + r.reason;
  }
  s.EndMovie();
  return r;
}

bool PictureMaker::HasCameraThumbnail(const ByteSource& movie) {
  State& s = *state_;
  WindowReader reader(movie, s.window);
  const MovieLayout m = LocateParts(reader, LayoutScope::kThumbnailOnly, s.headerList);
  size_t n = 0;
  JpegLayout layout;
  std::string why;
  // True does not promise that Make will use the thumbnail: FromJpeg may still refuse it.
  const bool has =
      m.thumbnail.found && ReadThumbnail(reader, m.thumbnail, s.thumbnail, &n, &layout, &why);
  s.EndMovie();
  return has;
}

PictureResult MakePicture(const ByteSource& movie) { return PictureMaker().Make(movie); }

bool HasCameraThumbnail(const ByteSource& movie) {
  return PictureMaker().HasCameraThumbnail(movie);
}

PictureDecoders BuildDecoders() {
  PictureDecoders d;
  // Used as values here, so both macros must be defined, as 0 or otherwise; #if alone would accept
  // an undefined one.
  d.jpeg = AVIMEMO_PICTURE_TURBOJPEG != 0;
  d.other = AVIMEMO_PICTURE_AVCODEC != 0;
  return d;
}

std::string BuildDecodersText() {
  const PictureDecoders d = BuildDecoders();
  if (!d.jpeg) return "none";
  return d.other ? "libturbojpeg, libavcodec" : "libturbojpeg";
}

}  // namespace avimemo_picture
