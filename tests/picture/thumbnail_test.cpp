// The camera's thumbnail: found in the private area without decoding, taken
// as it is when it keeps the bounds, passed over when it is no whole JPEG.
#include <gtest/gtest.h>

#include "picture_movies.h"

namespace picture_test {
namespace {

using namespace riffkit;
using avimemo_picture::BuildDecoders;
using avimemo_picture::HasCameraThumbnail;
using avimemo_picture::MakePicture;

// A 160x120 JPEG of ffmpeg's, and the 320x240 movie it is the thumbnail of.
const Bytes& Thumb() {
  static const Bytes t = FirstChunk(Fixture("mjpeg_160x120.avi"));
  return t;
}
// Twice the thumbnail's width and height, so a result equal to Thumb() cannot be the movie's own
// frame.
const Bytes& BigFrame() {
  static const Bytes f = FirstChunk(Fixture("mjpeg_320x240_audio.avi"));
  return f;
}
Bytes CameraMovie(const std::vector<Bytes>& privateArea) {
  return MotionJpegMovie(BigFrame(), 320, 240, privateArea);
}

struct Found {
  const char* name;
  Bytes movie;
};

TEST(Thumbnail, FoundWithoutReadingTheFramesAndTakenAsStored) {
  const std::vector<Found> cases = {
      {"among the camera's sub-chunks",
       CameraMovie({UserComment(kAscii, "Harbour"), MakerNote("x"), Chunk("thum", Thumb()),
                    Egps(Fill(5))})},
      {"behind an odd-sized GPS sub-chunk and its pad byte",
       CameraMovie({PaddedChunk("sgps", Fill(13)), Chunk("thum", Thumb())})},
      {"in the camera's JUNK behind a writer's zero-filled one",
       Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", 320, 240)}), Chunk("JUNK", Fill(64)),
            Junk({UserComment(kAscii, "x"), Chunk("thum", Thumb())}),
            MoviAndIndex({BigFrame()}, "00dc")})},
  };
  for (const Found& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the count of reads starts from nothing.
    MemoryMovie movie(c.movie);
    EXPECT_TRUE(HasCameraThumbnail(movie.Source()));
    // One read of the source's first bytes: the frame behind them untouched.
    EXPECT_EQ(movie.Reads(), 1u);
    EXPECT_FALSE(movie.Touched(avimemo_picture::kReadWindowBytes, c.movie.size()));

    // Comes after the read checks because it reads through the same source and would add to the
    // count.
    const avimemo_picture::PictureResult r = MakePicture(movie.Source());
    ExpectPictureBounds(r);
    EXPECT_EQ(r.from, avimemo_picture::kFromCameraThumbnail);
    EXPECT_EQ(r.jpeg, Thumb());
  }
}

TEST(Thumbnail, WithoutHuffmanTablesGetsTheStandardOnes) {
  const Bytes bare = WithoutHuffmanTables(Thumb());
  // Proves that tables were really taken out; otherwise there would be nothing to put back.
  ASSERT_LT(bare.size(), Thumb().size());
  const Bytes movie = CameraMovie({Chunk("thum", bare)});
  MemoryMovie m(movie);
  EXPECT_TRUE(HasCameraThumbnail(m.Source()));
  const avimemo_picture::PictureResult r = MakePicture(m.Source());
  ExpectPictureBounds(r);
  EXPECT_EQ(r.from, avimemo_picture::kFromCameraThumbnail);
  // ffmpeg coded the thumbnail with the standard tables: they come back.
  EXPECT_EQ(HuffmanTables(r.jpeg), HuffmanTables(Thumb()));
  // One DHT segment holds all four tables: 2 bytes of marker, 2 of length, 4 x 17 of table headers
  // and 12 + 12 + 162 + 162 symbols, 420 in all.
  EXPECT_EQ(r.jpeg.size(), bare.size() + 420);
}

TEST(Thumbnail, NotAWholeJpegIsPassedOver) {
  Bytes noEnd = DropLast(Thumb(), 2);
  // The thumbnail ends this file, with no movi list after it, so cutting 100 bytes off the end
  // cuts into the JPEG itself.
  const Bytes thumbLast = Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", 320, 240)}),
                               Junk({UserComment(kAscii, "x"), Chunk("thum", Thumb())})});
  // The last two cases hold a whole thumbnail and must still fail: one declares 307,200 bytes for
  // it, the other puts it behind a tag that ends the search.
  const std::vector<Found> cases = {
      {"text", CameraMovie({Chunk("thum", Str("no picture here"))})},
      {"empty", CameraMovie({Chunk("thum", {})})},
      {"no end-of-image marker", CameraMovie({Chunk("thum", noEnd)})},
      {"a byte before its start", CameraMovie({Chunk("thum", Cat({Fill(1), Thumb()}))})},
      {"cut short by the end of the file", Cut(thumbLast, thumbLast.size() - 100)},
      {"a size beyond what a thumbnail is read to",
       CameraMovie({ChunkSized("thum", 300 * 1024, Thumb())})},
      {"behind an unknown sub-tag", CameraMovie({Chunk("abcd", Fill(8)), Chunk("thum", Thumb())})},
  };
  for (const Found& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryMovie movie(c.movie);
    EXPECT_FALSE(HasCameraThumbnail(movie.Source()));
    const avimemo_picture::PictureResult r = MakePicture(movie.Source());
    ExpectConsistent(r);
    // A picture is not certain here: the cut movie has no frames, and a build without a decoder
    // cannot scale the 320x240 one. If one is made, it must come from the frame.
    if (r.made) {
      EXPECT_EQ(r.from, avimemo_picture::kFromFirstFrame);
    }
  }
}

TEST(Thumbnail, TooLargeIsScaledWhereTheBuildDecodes) {
  // The 320x240 frame as the camera's thumbnail.
  MemoryMovie movie(CameraMovie({Chunk("thum", BigFrame())}));
  // Finding a thumbnail does not depend on its size, so this holds in builds with and without a
  // decoder.
  EXPECT_TRUE(HasCameraThumbnail(movie.Source()));
  const avimemo_picture::PictureResult r = MakePicture(movie.Source());
  if (BuildDecoders().jpeg) {
    ExpectPictureBounds(r);
    EXPECT_EQ(r.from, avimemo_picture::kFromCameraThumbnail);
    // Scaling 320x240 to 160 wide halves the height to 120.
    EXPECT_EQ(r.height, 120u);
  } else {
    // The first frame is the same 320x240 JPEG, so the fallback fails too. The reason must give
    // the thumbnail's failure first; what follows "first frame: " is left open.
    EXPECT_FALSE(r.made);
    EXPECT_NE(r.reason.find("camera thumbnail: it is 320x240, not 160 pixels wide, and this "
                            "build has no decoder to scale it; first frame: "),
              std::string::npos)
        << r.reason;
  }
}

}  // namespace
}  // namespace picture_test
