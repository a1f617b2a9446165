/*
 * Feeds movie bytes to the picture code and checks what comes back. MemoryMovie's callback logs
 * each request in the object, so a test makes a picture first and then asks what was read. Frames
 * cut from fixtures by FirstChunk can be edited through the segment walk and wrapped into a new
 * file by Movie. ExpectConsistent hands made results to ExpectPictureBounds, which parses the JPEG
 * layout without decoding pixels; DecodeForTest needs libturbojpeg.
 */
#include "picture_movies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "jpeg_layout.h"

#if AVIMEMO_TEST_TURBOJPEG
#include <turbojpeg.h>
#endif

namespace picture_test {

using namespace riffkit;

// The callback holds a pointer to this movie, so the movie must outlive the source. A temporary
// lasts to the end of the full expression, long enough for a call that takes its source directly.
avimemo_picture::ByteSource MemoryMovie::Source() {
  avimemo_picture::ByteSource s;
  s.length = bytes_.size();
  s.readAt = [this](uint64_t at, uint8_t* out, size_t n) -> size_t {
    // Logged before the range check and with the size asked for, so reads at or past the end count
    // too.
    reads_.emplace_back(at, n);
    if (at >= bytes_.size()) return 0;
    const size_t take = std::min<uint64_t>(n, bytes_.size() - at);
    std::memcpy(out, bytes_.data() + at, take);
    return take;
  };
  return s;
}

// Both ranges are half-open: a read of 64 bytes at 0 does not touch a range that starts at 64.
bool MemoryMovie::Touched(uint64_t from, uint64_t to) const {
  for (const auto& r : reads_) {
    if (r.first < to && r.first + r.second > from) return true;
  }
  return false;
}

Bytes Fixture(const std::string& name) {
  const std::string path = name.find('/') == std::string::npos
                               ? std::string(AVIMEMO_SOURCE_DIR) + "/tests/fixtures/pictures/" + name
                               : std::string(AVIMEMO_SOURCE_DIR) + "/tests/fixtures/" + name;
  return ReadFile(path);
}

// The search starts at "movi", so the same tag earlier in the headers is not taken for a chunk.
Bytes FirstChunk(const Bytes& movie, std::string_view tag) {
  const size_t at = Find(movie, tag, Find(movie, "movi"));
  if (at == std::string::npos) throw std::runtime_error("no chunk " + std::string(tag));
  const uint32_t size = ReadLE32(movie, at + 4);
  return Bytes(movie.begin() + at + 8, movie.begin() + at + 8 + size);
}

namespace {

// Calls f(marker, segment start, segment end) for each segment before the
// first scan; returns the scan's start.
template <typename F>
size_t ForEachSegment(const Bytes& j, F f) {
  size_t at = 2;
  while (at + 4 <= j.size() && j[at] == 0xFF && j[at + 1] != 0xDA) {
    // The big-endian length counts its own two bytes but not the marker: FF C4 01 A2 spans 2 + 418
    // = 420 bytes.
    const size_t end = at + 2 + (j[at + 2] << 8 | j[at + 3]);
    f(j[at + 1], at, end);
    at = end;
  }
  return at;
}

}  // namespace

Bytes WithoutHuffmanTables(const Bytes& jpeg) {
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  const size_t scan = ForEachSegment(jpeg, [&](uint8_t m, size_t from, size_t to) {
    if (m != 0xC4) out.insert(out.end(), jpeg.begin() + from, jpeg.begin() + to);
  });
  // From the scan on, the bytes are copied unchanged, compressed data and end marker included.
  out.insert(out.end(), jpeg.begin() + scan, jpeg.end());
  return out;
}

std::map<uint8_t, Bytes> HuffmanTables(const Bytes& jpeg) {
  std::map<uint8_t, Bytes> tables;
  ForEachSegment(jpeg, [&](uint8_t m, size_t from, size_t to) {
    if (m != 0xC4) return;
    // A segment holds one table or more: class/id, 16 counts, the symbols.
    for (size_t at = from + 4; at + 17 <= to;) {
      size_t symbols = 0;
      for (size_t i = 0; i < 16; ++i) symbols += jpeg[at + 1 + i];
      const size_t end = std::min(to, at + 17 + symbols);
      tables[jpeg[at]] = Bytes(jpeg.begin() + at + 1, jpeg.begin() + end);
      at = end;
    }
  });
  return tables;
}

Bytes Movie(const Bytes& strl, const std::vector<Bytes>& frames,
            const std::vector<Bytes>& privateArea, std::string_view frameTag) {
  MainHeader h;
  h.totalFrames = static_cast<uint32_t>(frames.size());
  std::vector<Bytes> chunks = {Hdrl({Avih(h), strl})};
  if (!privateArea.empty()) chunks.push_back(Junk(privateArea));
  chunks.push_back(MoviAndIndex(frames, frameTag));
  return Avi(chunks);
}

Bytes MotionJpegMovie(const Bytes& jpeg, uint32_t width, uint32_t height,
                      const std::vector<Bytes>& privateArea) {
  return Movie(CodedVideoStreamList("MJPG", width, static_cast<int32_t>(height)), {jpeg},
               privateArea);
}

Bytes RawFrame(uint32_t width, uint32_t height, uint32_t (*rgb)(uint32_t, uint32_t)) {
  // Rounds up to a multiple of 4: a width of 3 gives 9 bytes, stored as 12. The padding stays zero
  // from the fill below.
  const uint32_t stride = (width * 3 + 3) / 4 * 4;
  Bytes f(static_cast<size_t>(stride) * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = &f[static_cast<size_t>(height - 1 - y) * stride];
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t c = rgb(x, y);
      // The low byte of 0xRRGGBB is blue, so 0xFF0000 is stored as 00 00 FF.
      row[3 * x] = static_cast<uint8_t>(c);
      row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
  return f;
}

void ExpectPictureBounds(const avimemo_picture::PictureResult& r) {
  ASSERT_TRUE(r.made) << r.reason;
  EXPECT_TRUE(r.reason.empty());
  EXPECT_TRUE(r.from == avimemo_picture::kFromCameraThumbnail ||
              r.from == avimemo_picture::kFromFirstFrame)
      << r.from;
  EXPECT_LE(r.jpeg.size(), avimemo_picture::kMaxPictureBytes);
  const avimemo_picture::JpegLayout l = avimemo_picture::ReadJpegLayout(r.jpeg.data(), r.jpeg.size());
  // Fatal, because the layout checks below mean nothing for a JPEG that did not parse. It leaves
  // this function only; the calling test goes on.
  ASSERT_TRUE(l.valid) << l.problem;
  EXPECT_TRUE(l.huffmanTables);
  // Nothing may follow the end-of-image marker.
  EXPECT_EQ(l.end, r.jpeg.size());
  EXPECT_EQ(l.width, avimemo_picture::kPictureWidth);
  EXPECT_EQ(r.width, l.width);
  EXPECT_EQ(r.height, l.height);
  EXPECT_LE(r.height, avimemo_picture::kMaxPictureHeight);
}

void ExpectConsistent(const avimemo_picture::PictureResult& r) {
  if (r.made) {
    ExpectPictureBounds(r);
  } else {
    EXPECT_FALSE(r.reason.empty());
    EXPECT_TRUE(r.jpeg.empty());
    EXPECT_TRUE(r.from.empty());
  }
}

// The macro has to be defined as a number, 0 included, since it is used here in an expression and
// not only in #if.
bool TestsCanDecode() { return AVIMEMO_TEST_TURBOJPEG != 0; }

bool DecodeForTest(const Bytes& jpeg, uint32_t* width, uint32_t* height, Bytes* rgb) {
#if AVIMEMO_TEST_TURBOJPEG
  tjhandle h = tjInitDecompress();
  int w = 0, ht = 0, sub = 0, space = 0;
  // The header is read first because its size decides how large the pixel buffer must be.
  bool ok = tjDecompressHeader3(h, jpeg.data(), jpeg.size(), &w, &ht, &sub, &space) == 0;
  if (ok) {
    rgb->assign(static_cast<size_t>(w) * ht * 3, 0);
    // A pitch of 0 means rows packed without padding, w * 3 bytes each, which matches the buffer.
    ok = tjDecompress2(h, jpeg.data(), jpeg.size(), rgb->data(), w, 0, ht, TJPF_RGB, 0) == 0;
  }
  tjDestroy(h);
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(ht);
  return ok;
#else
  (void)jpeg, (void)width, (void)height, (void)rgb;
  return false;
#endif
}

}  // namespace picture_test
