// Motion JPEG frames: scaled by the JPEG decoder where the build has it,
// taken as stored where they keep the bounds, and given the standard
// Huffman tables when they carry none.
#include <gtest/gtest.h>

#include <cstdlib>

#include "jpeg_layout.h"
#include "picture_movies.h"
#include "standard_tables.h"
#include "stored_picture.h"

namespace picture_test {
namespace {

using namespace riffkit;
using avimemo_picture::BuildDecoders;
using avimemo_picture::MakePicture;
using avimemo_picture::PictureResult;

const Bytes& Movie320() {
  static const Bytes m = Fixture("mjpeg_320x240_audio.avi");
  return m;
}
const Bytes& Frame320() {
  static const Bytes f = FirstChunk(Movie320());
  return f;
}
const Bytes& Frame160() {
  static const Bytes f = FirstChunk(Fixture("mjpeg_160x120.avi"));
  return f;
}

// The JPEG with an APP0 "AVI1" segment after SOI saying it is one field.
Bytes AsField(const Bytes& jpeg) {
  return Cat({Bytes(jpeg.begin(), jpeg.begin() + 2), Bytes{0xFF, 0xE0, 0x00, 0x07},
              Str("AVI1"), Bytes{0x01}, Bytes(jpeg.begin() + 2, jpeg.end())});
}

TEST(MotionJpeg, FirstFrameBetweenAudioChunksIsScaled) {
  MemoryMovie movie(Movie320());
  const PictureResult r = MakePicture(movie.Source());
  // The header list, the first frame and nothing of the second.
  EXPECT_LE(movie.Reads(), 3u);
  if (!BuildDecoders().jpeg) {
    EXPECT_FALSE(r.made);
    EXPECT_EQ(r.reason,
              "first frame: it is 320x240, not 160 pixels wide, and this build has no decoder to "
              "scale it");
    return;
  }
  ExpectPictureBounds(r);
  EXPECT_EQ(r.from, avimemo_picture::kFromFirstFrame);
  EXPECT_EQ(r.height, 120u);
  // The picture is the frame at half size: each of its pixels near the
  // average of the frame's 2x2 block (JPEG twice over allows some drift).
  uint32_t fw = 0, fh = 0, pw = 0, ph = 0;
  Bytes frame, picture;
  if (!TestsCanDecode()) return;
  ASSERT_TRUE(DecodeForTest(Frame320(), &fw, &fh, &frame));
  ASSERT_TRUE(DecodeForTest(r.jpeg, &pw, &ph, &picture));
  ASSERT_EQ(fw, 320u);
  ASSERT_EQ(pw, 160u);
  double difference = 0;
  for (uint32_t y = 0; y < ph; ++y) {
    for (uint32_t x = 0; x < pw; ++x) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = 0; k < 4; ++k) sum += frame[((2 * y + k / 2) * fw + 2 * x + k % 2) * 3 + c];
        difference += std::abs(sum / 4 - picture[(y * pw + x) * 3 + c]);
      }
    }
  }
  EXPECT_LT(difference / (pw * ph * 3), 12.0);
}

TEST(MotionJpeg, FrameWithoutHuffmanTablesMakesTheSamePicture) {
  const PictureResult with = MakePicture(MemoryMovie(Movie320()).Source());
  MemoryMovie bare(MotionJpegMovie(WithoutHuffmanTables(Frame320()), 320, 240));
  const PictureResult without = MakePicture(bare.Source());
  ExpectConsistent(without);
  EXPECT_EQ(without.made, with.made);
  EXPECT_EQ(without.jpeg, with.jpeg);

  // Taken as stored, a bare 160x120 frame gets the tables in front of its
  // scan and is otherwise the frame.
  MemoryMovie small(MotionJpegMovie(WithoutHuffmanTables(Frame160()), 160, 120));
  const PictureResult stored = MakePicture(small.Source());
  ExpectPictureBounds(stored);
  EXPECT_EQ(HuffmanTables(stored.jpeg), HuffmanTables(Frame160()));
}

TEST(MotionJpeg, StandardTablesAreTheOnesEncodersWrite) {
  const Bytes segment(avimemo_picture::StandardTablesSegment(),
                      avimemo_picture::StandardTablesSegment() + avimemo_picture::kStandardTablesBytes);
  const std::map<uint8_t, Bytes> tables = HuffmanTables(Cat({Bytes{0xFF, 0xD8}, segment}));
  ASSERT_EQ(tables.size(), 4u);
  // One DHT segment of 418 bytes after its marker.
  EXPECT_EQ(Bytes(segment.begin(), segment.begin() + 4), (Bytes{0xFF, 0xC4, 0x01, 0xA2}));
  // ffmpeg's Motion JPEG encoder with its default tables...
  EXPECT_EQ(HuffmanTables(Frame320()), tables);
  // ...and libturbojpeg's, which writes the pictures.
  const PictureResult r = MakePicture(MemoryMovie(Movie320()).Source());
  if (r.made) {
    EXPECT_EQ(HuffmanTables(r.jpeg), tables);
  }
}

// The 160x120 frame with a frame header that says 160x700.
Bytes Tall() {
  Bytes j = Frame160();
  const size_t sof = Find(j, "\xFF\xC0");
  j[sof + 5] = 700 >> 8;
  j[sof + 6] = 700 & 0xFF;
  return j;
}

TEST(MotionJpeg, StoredFrameKeepsTheBoundsOrIsRefused) {
  struct Case {
    const char* name;
    Bytes jpeg;
    const char* refusal;  // null: taken, as the frame up to its end
  };
  Bytes padded = Frame160();
  // An APP1 segment that takes the frame past 16 KB.
  padded.insert(padded.begin() + 2, {0xFF, 0xE1, 0x25, 0x00});
  padded.insert(padded.begin() + 6, 0x2500 - 2, 0x20);
  const std::vector<Case> cases = {
      {"160x120", Frame160(), nullptr},
      {"160x120 and bytes after its end", Cat({Frame160(), Fill(9, 0xAA)}), nullptr},
      {"320x240", Frame320(), "it is 320x240, not 160 pixels wide"},
      {"one field", AsField(Frame160()), "it is one field of an interlaced frame"},
      {"no end", DropLast(Frame160(), 2), "its JPEG has no end-of-image marker"},
      {"over 16 KB", padded, "it is 16.4 KB, more than 16 KB"},
      {"no JPEG", Str("RIFF"), "it is not a JPEG (no start-of-image marker)"},
      {"160 wide and too tall", Tall(), "it is 160x700, more than 4 times taller than wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const avimemo_picture::JpegLayout l = avimemo_picture::ReadJpegLayout(c.jpeg.data(), c.jpeg.size());
    PictureResult r;
    std::string why;
    const bool taken = avimemo_picture::TakeAsStored(c.jpeg.data(), l, r, &why);
    if (c.refusal == nullptr) {
      ASSERT_TRUE(taken) << why;
      r.from = avimemo_picture::kFromFirstFrame;
      ExpectPictureBounds(r);
      EXPECT_EQ(r.jpeg, Frame160());
    } else {
      EXPECT_FALSE(taken);
      EXPECT_FALSE(r.made);
      EXPECT_EQ(why, c.refusal);
    }
  }
}

TEST(MotionJpeg, SmallFrameIsTakenAsStoredInEveryBuild) {
  MemoryMovie movie(Fixture("mjpeg_160x120.avi"));
  const PictureResult r = MakePicture(movie.Source());
  ExpectPictureBounds(r);
  EXPECT_EQ(r.from, avimemo_picture::kFromFirstFrame);
  EXPECT_EQ(r.jpeg, Frame160());
}

TEST(MotionJpeg, FieldOfAnInterlacedFrameIsShownFullHeight) {
  MemoryMovie movie(MotionJpegMovie(AsField(Frame320()), 320, 480));
  const PictureResult r = MakePicture(movie.Source());
  if (!BuildDecoders().jpeg) {
    EXPECT_FALSE(r.made);
    return;
  }
  ExpectPictureBounds(r);
  EXPECT_EQ(r.height, 240u);
}

}  // namespace
}  // namespace picture_test
