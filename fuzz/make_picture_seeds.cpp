// Writes the seeds of fuzz_picture: movies built around the frames of the
// picture fixtures (a camera's thumbnail, frames without Huffman tables, an
// interlaced field, uncompressed rows), beside which scripts/fuzz.sh puts
// the fixtures themselves.
//   make_picture_seeds SOURCE_DIR OUT_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "riffkit.h"

using namespace riffkit;
namespace fs = std::filesystem;

namespace {

// Takes the payload of the first 00dc chunk at or after the movi tag: the size sits 4 bytes past
// the tag, the data 8. Starting at movi keeps an earlier match in the headers from being taken for
// a frame. The declared size must lie inside the movie.
Bytes FirstFrame(const Bytes& movie) {
  const size_t at = Find(movie, "00dc", Find(movie, "movi"));
  return Bytes(movie.begin() + at + 8, movie.begin() + at + 8 + ReadLE32(movie, at + 4));
}

// Copies a JPEG segment by segment, leaving out the Huffman tables (marker 0xC4) and keeping the
// order of the rest.
Bytes WithoutTables(const Bytes& j) {
  Bytes out(j.begin(), j.begin() + 2);
  size_t at = 2;
  // The walk ends at the start-of-scan marker 0xDA: the coded data after it carries no segment
  // lengths to step by.
  while (at + 4 <= j.size() && j[at] == 0xFF && j[at + 1] != 0xDA) {
    // The big-endian length counts its own two bytes but not the marker: a segment at 20 with
    // length 31 ends at 53.
    const size_t end = at + 2 + (j[at + 2] << 8 | j[at + 3]);
    if (j[at + 1] != 0xC4) out.insert(out.end(), j.begin() + at, j.begin() + end);
    at = end;
  }
  // From the scan header on, everything is copied as it stands.
  out.insert(out.end(), j.begin() + at, j.end());
  return out;
}

// An empty area gives a movie with no JUNK chunk at all; otherwise the chunk goes between the
// headers and the frames.
Bytes Movie(const Bytes& strl, const std::vector<Bytes>& movi, const std::vector<Bytes>& area) {
  std::vector<Bytes> chunks = {Hdrl({Avih(), strl})};
  if (!area.empty()) chunks.push_back(Junk(area));
  chunks.push_back(List("movi", movi));
  return Avi(chunks);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_picture_seeds SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  try {
    const std::string fixtures = std::string(argv[1]) + "/tests/fixtures/pictures/";
    const Bytes small = FirstFrame(ReadFile(fixtures + "mjpeg_160x120.avi"));
    const Bytes big = FirstFrame(ReadFile(fixtures + "mjpeg_320x240_audio.avi"));
    const Bytes mjpg = CodedVideoStreamList("MJPG", 320, 240);
    // An APP0 segment is slipped in right after the two-byte start marker. Its length of 7 is 2
    // for itself, 4 for AVI1 and 1 for the last byte.
    const Bytes field = Cat({Bytes(big.begin(), big.begin() + 2), Bytes{0xFF, 0xE0, 0x00, 0x07},
                             Str("AVI1"), Bytes{0x01}, Bytes(big.begin() + 2, big.end())});
    // Rows of 16 * 3 = 48 bytes are already a multiple of four, so they need no padding.
    Bytes raw(16 * 12 * 3);
    // Each row starts 240 further on modulo 256 than the one before, so no two of the 12 rows are
    // alike and a flipped picture differs.
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i * 37);
    // The four-NUL codec tags need their explicit length, or the view would end at the first NUL.
    // The negative height marks rows stored top down.
    const std::vector<std::pair<std::string, Bytes>> seeds = {
        {"camera_thumbnail.avi",
         Movie(mjpg, {Chunk("00dc", big)},
               {UserComment(kAscii, "x"), PaddedChunk("sgps", Fill(13)), Chunk("thum", small)})},
        {"thumbnail_without_tables.avi",
         Movie(mjpg, {Chunk("01wb", Fill(6)), Chunk("00dc", big)},
               {Chunk("thum", WithoutTables(small))})},
        {"large_thumbnail.avi", Movie(mjpg, {Chunk("00dc", small)}, {Chunk("thum", big)})},
        {"frame_without_tables.avi", Movie(mjpg, {Chunk("00dc", WithoutTables(big))}, {})},
        {"field.avi", Movie(mjpg, {List("rec ", {Chunk("00dc", field)})}, {})},
        {"raw_bottom_up.avi",
         Movie(CodedVideoStreamList(std::string_view("\0\0\0\0", 4), 16, 12), {Chunk("00db", raw)},
               {})},
        {"raw_top_down.avi",
         Movie(CodedVideoStreamList(std::string_view("\0\0\0\0", 4), 16, -12), {Chunk("00db", raw)},
               {})},
    };
    // Reached only once every seed is built, so an exception before this leaves no partial set
    // behind.
    fs::create_directories(argv[2]);
    for (const auto& s : seeds) WriteFile(std::string(argv[2]) + "/" + s.first, s.second);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_picture_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
