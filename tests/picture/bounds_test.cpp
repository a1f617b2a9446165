// The bounds of the work: sizes refused before anything is decoded, frames
// looked for within the first chunks of "movi", pictures that cannot fit.
#include <gtest/gtest.h>

#include "picture_movies.h"

namespace picture_test {
namespace {

using namespace riffkit;
using avimemo_picture::BuildDecoders;
using avimemo_picture::MakePicture;
using avimemo_picture::PictureResult;

const Bytes& Frame320() {
  static const Bytes f = FirstChunk(Fixture("mjpeg_320x240_audio.avi"));
  return f;
}

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

TEST(Bounds, LargeFramesAreRefusedBeforeDecoding) {
  // The stream's format says 8000x6000: no frame is read.
  const Bytes h264 = Movie(CodedVideoStreamList("H264", 8000, 6000), {Fill(64 * 1024, 1)});
  MemoryMovie movie(h264);
  const PictureResult r = MakePicture(movie.Source());
  EXPECT_FALSE(r.made);
  EXPECT_EQ(movie.Reads(), 1u);
  EXPECT_FALSE(movie.Touched(avimemo_picture::kReadWindowBytes, h264.size()));
  if (BuildDecoders().other) {
    EXPECT_EQ(r.reason,
              "first frame: the video stream's 'H264' frames of 8000x6000: 8000x6000 is beyond the "
              "4096x4096 (8.8 megapixel) limit of the decoders");
  }

  // A JPEG frame header that says 5000x5000 under a format that says less.
  Bytes frame = Frame320();
  const size_t sof = Find(frame, "\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  frame[sof + 5] = 0x13, frame[sof + 6] = 0x88, frame[sof + 7] = 0x13, frame[sof + 8] = 0x88;
  const PictureResult big = MakePicture(MemoryMovie(MotionJpegMovie(frame, 320, 240)).Source());
  EXPECT_FALSE(big.made);
  EXPECT_TRUE(Contains(big.reason, BuildDecoders().jpeg ? "5000x5000 is beyond the 4096x4096"
                                                        : "it is 5000x5000, not 160"))
      << big.reason;
}

uint32_t Grey(uint32_t, uint32_t) { return 0x808080; }
uint32_t noiseState = 1;
uint32_t Noise(uint32_t, uint32_t) {
  noiseState = noiseState * 1103515245u + 12345u;
  return noiseState >> 8;
}

TEST(Bounds, PicturesOfExtremeShapeOrDetailAreNotMade) {
  if (!BuildDecoders().other) GTEST_SKIP() << "needs the decoders";
  const std::string_view raw("\0\0\0\0", 4);
  // More than four times taller than wide.
  const Bytes tall = Movie(CodedVideoStreamList(raw, 16, 80), {RawFrame(16, 80, Grey)}, {}, "00db");
  const PictureResult t = MakePicture(MemoryMovie(tall).Source());
  EXPECT_FALSE(t.made);
  EXPECT_EQ(t.reason, "first frame: a frame of 16x80, more than 4 times taller than wide");

  // Noise at the tallest shape does not fit in 16 KB at any quality.
  const Bytes noise =
      Movie(CodedVideoStreamList(raw, 160, 640), {RawFrame(160, 640, Noise)}, {}, "00db");
  const PictureResult n = MakePicture(MemoryMovie(noise).Source());
  EXPECT_FALSE(n.made);
  EXPECT_TRUE(Contains(n.reason, "even at quality 35, more than 16 KB")) << n.reason;
}

TEST(Bounds, FramesAreLookedForWithinTheFirstChunksOfMovi) {
  // 600 audio chunks before the first video frame.
  std::vector<Bytes> chunks(600, Chunk("01wb", Fill(4)));
  chunks.push_back(Chunk("00dc", Frame320()));
  const Bytes far = Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", 320, 240)}),
                         List("movi", chunks)});
  MemoryMovie movie(far);
  const PictureResult r = MakePicture(movie.Source());
  EXPECT_FALSE(r.made);
  EXPECT_EQ(r.reason,
            "first frame: no frame of the video stream within the first 512 chunks or 4 MB of "
            "the 'movi' list");
  EXPECT_LE(movie.Reads(), 2u);

  // A frame of a declared size past what a frame is read to.
  const Bytes huge = Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", 320, 240)}),
                          List("movi", {ChunkSized("00dc", 9 * 1024 * 1024, Frame320())})});
  const PictureResult h = MakePicture(MemoryMovie(huge).Source());
  EXPECT_EQ(h.reason, "first frame: frame 1 is 9 MB, more than the 8 MB a frame is read to");

  // Nothing of the stream at all.
  const Bytes none = Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", 320, 240)}),
                          List("movi", {Chunk("01wb", Fill(4)), Chunk("00dc", {})})});
  EXPECT_EQ(MakePicture(MemoryMovie(none).Source()).reason,
            "first frame: the 'movi' list holds no frame of the video stream");
}

TEST(Bounds, MoviesWithoutTheirPartsSayWhich) {
  const struct {
    Bytes movie;
    const char* reason;
  } cases[] = {
      {Str("not a movie at all"), "not an AVI movie"},
      {Avi({Hdrl({Avih()})}), "first frame: the movie has no video stream"},
      {Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", 320, 240)})}),
       "first frame: the movie has no 'movi' list"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakePicture(MemoryMovie(c.movie).Source()).reason, c.reason);
  }
}

}  // namespace
}  // namespace picture_test
