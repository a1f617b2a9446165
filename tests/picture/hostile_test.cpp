// Hostile movies: cut anywhere, sizes that lie, frames with bytes changed.
// Each gives a picture within the bounds or a reason, and nothing else.
#include <gtest/gtest.h>

#include "picture_movies.h"

namespace picture_test {
namespace {

using namespace riffkit;
using avimemo_picture::PictureMaker;

// The fixture is read on the first call only; later calls share the same bytes.
const Bytes& Thumb() {
  static const Bytes t = FirstChunk(Fixture("mjpeg_160x120.avi"));
  return t;
}

// A camera movie with every part: a thumbnail, a Motion JPEG frame between
// audio chunks.
Bytes CameraMovie() {
  const Bytes frame = FirstChunk(Fixture("mjpeg_320x240_audio.avi"));
  return Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", 320, 240)}),
              Junk({UserComment(kAscii, "x"), Chunk("thum", Thumb())}),
              List("movi", {Chunk("01wb", Fill(6)), Chunk("00dc", frame)})});
}

std::vector<Bytes> Movies() {
  return {CameraMovie(), Fixture("h264_64x48.avi"), Fixture("mpeg4_64x48.avi"),
          Fixture("mjpeg_160x120.avi")};
}

// One maker serves every cut, so a movie broken off early is followed by others on the same
// object.
TEST(Hostile, EveryCutGivesAPictureOrAReason) {
  PictureMaker maker;
  for (const Bytes& full : Movies()) {
    // The first 400 lengths are tried one by one, so a cut falls at each byte of the headers
    // there; after that the steps are 37 bytes: 400, 437, 474.
    for (size_t keep = 0; keep <= full.size(); keep += keep < 400 ? 1 : 37) {
      SCOPED_TRACE(keep);
      MemoryMovie movie(Cut(full, keep));
      ExpectConsistent(maker.Make(movie.Source()));
      // The answer is ignored: the call only has to return on a cut movie.
      maker.HasCameraThumbnail(movie.Source());
    }
  }
}

TEST(Hostile, LyingSizesGiveAPictureOrAReason) {
  PictureMaker maker;
  const char* const tags[] = {"RIFF", "LIST", "avih", "strl", "strh", "strf", "JUNK",
                              "ucmt", "thum", "movi", "01wb", "00dc", "idx1"};
  for (const Bytes& full : Movies()) {
    for (const char* tag : tags) {
      const size_t at = Find(full, tag);
      // Not each movie holds each tag; the thumbnail's, for one, comes from the camera movie's
      // private chunk.
      if (at == std::string::npos) continue;
      // A list's size field is 4 bytes before its type.
      const size_t field = (std::string(tag) == "strl" || std::string(tag) == "movi") ? at - 4 : at + 4;
      // Small, odd and huge sizes, and one just past the file. 0xFFFFFFF8 plus an 8-byte chunk
      // header wraps to 0 in 32 bits.
      for (uint32_t size : {0u, 1u, 3u, 0x7FFFFFFFu, 0xFFFFFFF8u, 0xFFFFFFFFu,
                            static_cast<uint32_t>(full.size() + 1)}) {
        SCOPED_TRACE(std::string(tag) + " " + std::to_string(size));
        Bytes m = full;
        m[field] = static_cast<uint8_t>(size);
        m[field + 1] = static_cast<uint8_t>(size >> 8);
        m[field + 2] = static_cast<uint8_t>(size >> 16);
        m[field + 3] = static_cast<uint8_t>(size >> 24);
        MemoryMovie movie(m);
        ExpectConsistent(maker.Make(movie.Source()));
      }
    }
  }
}

TEST(Hostile, ChangedFrameBytesGiveAPictureOrAReason) {
  PictureMaker maker;
  // A fixed seed makes each run change the same bytes. The state carries on across rounds and
  // movies, so a failing round depends on those before it.
  uint32_t state = 7;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (const Bytes& full : Movies()) {
    const size_t movi = Find(full, "movi");
    for (int round = 0; round < 150; ++round) {
      Bytes m = full;
      // One to eight bytes change per round, from the list type "movi" onwards: chunk headers and
      // any index can be hit as well as frames, while the header list before them stays whole.
      for (int k = 0; k < 1 + round % 8; ++k) {
        m[movi + next() % (m.size() - movi)] = static_cast<uint8_t>(next());
      }
      MemoryMovie movie(m);
      ExpectConsistent(maker.Make(movie.Source()));
    }
  }
}

}  // namespace
}  // namespace picture_test
