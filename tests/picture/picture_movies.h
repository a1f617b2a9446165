// What the picture tests share: movies in memory that count how they are
// read, the committed fixtures, and a few edits of JPEG bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "picture.h"
#include "riffkit.h"

namespace picture_test {

using riffkit::Bytes;

// A movie held in memory, read through a ByteSource that records each read.
class MemoryMovie {
 public:
  explicit MemoryMovie(Bytes bytes) : bytes_(std::move(bytes)) {}
  avimemo_picture::ByteSource Source();
  const Bytes& bytes() const { return bytes_; }
  uint32_t Reads() const { return static_cast<uint32_t>(reads_.size()); }
  // Whether any read asked for a byte in [from, to).
  bool Touched(uint64_t from, uint64_t to) const;

 private:
  Bytes bytes_;
  std::vector<std::pair<uint64_t, size_t>> reads_;
};

// tests/fixtures/pictures/NAME (or another folder's, given from tests/fixtures/).
Bytes Fixture(const std::string& name);
// The payload of the first chunk tagged tag ("00dc") of a movie file.
Bytes FirstChunk(const Bytes& movie, std::string_view tag = "00dc");
// The JPEG without its DHT segments.
Bytes WithoutHuffmanTables(const Bytes& jpeg);
// The Huffman tables of the JPEG's DHT segments by class and id (0x00 DC 0,
// 0x10 AC 0, ...): each table's 16 code counts and its symbols.
std::map<uint8_t, Bytes> HuffmanTables(const Bytes& jpeg);

// A movie of one video stream (strl) with these frames in "movi" under
// frameTag, and, when privateArea is not empty, a camera "JUNK" chunk
// holding those sub-chunks after the header list.
Bytes Movie(const Bytes& strl, const std::vector<Bytes>& frames,
            const std::vector<Bytes>& privateArea = {}, std::string_view frameTag = "00dc");
// A Motion JPEG movie whose one frame is jpeg, of the size its stream says.
Bytes MotionJpegMovie(const Bytes& jpeg, uint32_t width, uint32_t height,
                      const std::vector<Bytes>& privateArea = {});

// Bottom-up 24-bit rows (BGR, rows padded to 4 bytes), pixel (x, y) from
// the top given by rgb(x, y) as 0xRRGGBB.
Bytes RawFrame(uint32_t width, uint32_t height, uint32_t (*rgb)(uint32_t x, uint32_t y));

// Holds the bounds of every picture made: a JPEG 160 wide of at most 16 KB
// whose frame header says the width and height reported.
void ExpectPictureBounds(const avimemo_picture::PictureResult& r);
// Holds what a result says either way: a picture in bounds, or none with a
// reason.
void ExpectConsistent(const avimemo_picture::PictureResult& r);

// Decodes a JPEG to RGB when the tests have a decoder (libturbojpeg); false
// when they have none or it fails.
bool DecodeForTest(const Bytes& jpeg, uint32_t* width, uint32_t* height, Bytes* rgb);
bool TestsCanDecode();

}  // namespace picture_test
