// Codecs other than Motion JPEG go to libavcodec where the build links it;
// elsewhere, and for codecs outside the decoded set, the reason says so.
#include <gtest/gtest.h>

#include "picture_movies.h"

namespace picture_test {
namespace {

using namespace riffkit;
using avimemo_picture::BuildDecoders;
using avimemo_picture::MakePicture;
using avimemo_picture::PictureResult;

uint32_t RedOverBlue(uint32_t, uint32_t y) { return y < 12 ? 0xFF0000 : 0x0000FF; }

struct Coded {
  const char* name;
  Bytes movie;
  uint32_t height;  // of the picture
  const char* code;
};

TEST(OtherCodecs, FirstFrameIsDecodedWhereTheBuildHasTheDecoder) {
  const std::vector<Coded> cases = {
      {"H.264 with B-frames", Fixture("h264_64x48.avi"), 120, "'H264'"},
      {"MPEG-4 part 2", Fixture("mpeg4_64x48.avi"), 120, "'XVID'"},
      {"MPEG-4 part 2 between audio chunks", Fixture("facts/ntsc_u8_audio.avi"), 160, "'XVID'"},
      {"uncompressed rows, bottom-up",
       Movie(CodedVideoStreamList(std::string_view("\0\0\0\0", 4), 32, 24),
             {RawFrame(32, 24, RedOverBlue)}, {}, "00db"),
       120, "0x00000000"},
      {"uncompressed rows, top-down",
       Movie(CodedVideoStreamList(std::string_view("\0\0\0\0", 4), 32, -24),
             // Rows as RawFrame lays them out bottom-up, read top-down: flipped.
             {RawFrame(32, 24, [](uint32_t x, uint32_t y) { return RedOverBlue(x, 23 - y); })},
             {}, "00db"),
       120, "0x00000000"},
  };
  for (const Coded& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMovie movie(c.movie);
    const PictureResult r = MakePicture(movie.Source());
    if (!BuildDecoders().other) {
      EXPECT_FALSE(r.made);
      EXPECT_EQ(r.reason, std::string("first frame: the video stream's codec ") + c.code +
                              " has no decoder in this build");
      continue;
    }
    ExpectPictureBounds(r);
    EXPECT_EQ(r.from, avimemo_picture::kFromFirstFrame);
    EXPECT_EQ(r.height, c.height);
    uint32_t w = 0, h = 0;
    Bytes rgb;
    if (c.code[0] == '0' && DecodeForTest(r.jpeg, &w, &h, &rgb)) {
      // Red on top whichever way the rows are stored.
      const uint8_t* top = &rgb[(10 * w + 80) * 3];
      const uint8_t* bottom = &rgb[((h - 10) * w + 80) * 3];
      EXPECT_GT(top[0], 200);
      EXPECT_LT(top[2], 60);
      EXPECT_GT(bottom[2], 200);
      EXPECT_LT(bottom[0], 60);
    }
  }
}

TEST(OtherCodecs, CodecsOutsideTheDecodedSetGetAReason) {
  for (const char* code : {"VP80", "ZZZZ"}) {
    SCOPED_TRACE(code);
    const Bytes movie = Movie(CodedVideoStreamList(code, 64, 48), {Fill(64 * 1024, 1)});
    MemoryMovie m(movie);
    const PictureResult r = MakePicture(m.Source());
    EXPECT_FALSE(r.made);
    EXPECT_EQ(r.reason, "first frame: the video stream's codec '" + std::string(code) +
                            "' has no decoder in this build");
    EXPECT_FALSE(m.Touched(avimemo_picture::kReadWindowBytes, movie.size()));
  }
}

TEST(OtherCodecs, FramesThatNeverDecodeEndInAReason) {
  // Eight chunks of noise: the decoder is given the bounded number of
  // frames and gives up.
  std::vector<Bytes> frames(12, Generate(20000, [](size_t i) { return static_cast<uint8_t>(i * 7); }));
  MemoryMovie movie(Movie(CodedVideoStreamList("H264", 64, 48), frames));
  const PictureResult r = MakePicture(movie.Source());
  EXPECT_FALSE(r.made);
  ExpectConsistent(r);
  if (BuildDecoders().other) {
    // The ninth frame is never read.
    const size_t ninth = Find(movie.bytes(), "00dc", Find(movie.bytes(), "movi")) + 8 * (8 + 20000);
    EXPECT_FALSE(movie.Touched(ninth + 8, movie.bytes().size())) << r.reason;
  }
}

}  // namespace
}  // namespace picture_test
