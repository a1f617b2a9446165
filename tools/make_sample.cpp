// Writes the sample movie: a small, playable AVI that carries every kind of
// camera metadata the library reads.
//
//   make_sample OUT.avi
//
// The output depends on nothing but this file, so it is byte for byte the
// same on every run and is kept in the repository as samples/sample.avi.
//
// Structural choices:
// - Top level: LIST hdrl, LIST INFO, JUNK, LIST movi, idx1.  The library
//   rejects any other top-level tag, so nothing else may appear there.
// - Every chunk that players walk (top-level chunks and the children of the
//   hdrl and INFO lists) has an even size.  Players skip a pad byte after an
//   odd size and the library does not; with even sizes both read the same
//   layout.  main() checks this before writing.
// - Inside JUNK the sub-chunks follow the camera's own rules, which players
//   never see: "ucmt" may be odd-sized with no pad, "sgps" is odd-sized and
//   carries its pad byte, as the GPS reader expects.
// - "sgps" stands before "mnrt": the shooting-information walk stops reading
//   the private area once it has the maker note, so a GPS sub-chunk behind it
//   would not be read.
// - The GPS directory's latitude, longitude and map datum values are
//   absolute file positions, resolved once the layout is known.
// - Video: one stream of three uncompressed 32x24 24-bit frames at 10 frames
//   a second, each a "00db" chunk of 2304 bytes; idx1 offsets count from the
//   "movi" list type.
#include <cstdio>
#include <exception>
#include <string>

#include "riffkit.h"

using namespace riffkit;

namespace {

constexpr uint32_t kWidth = 32;
constexpr uint32_t kHeight = 24;
constexpr uint32_t kFrames = 3;
constexpr uint32_t kFps = 10;
constexpr uint32_t kFrameBytes = kWidth * kHeight * 3;  // rows of 96 bytes need no padding

// A diagonal colour ramp that moves one pixel per frame.
Bytes Frame(uint32_t index) {
  constexpr uint32_t kSpan = kWidth + kHeight + kFrames;
  Bytes f;
  f.reserve(kFrameBytes);
  for (uint32_t y = 0; y < kHeight; ++y) {
    for (uint32_t x = 0; x < kWidth; ++x) {
      uint32_t t = (x + y + index) * 255 / kSpan;
      f.push_back(static_cast<uint8_t>(t));                  // blue
      f.push_back(static_cast<uint8_t>(y * 255 / kHeight));  // green
      f.push_back(static_cast<uint8_t>(255 - t));            // red
    }
  }
  return f;
}

Bytes Header() {
  MainHeader h;
  h.microSecPerFrame = 1000000 / kFps;
  h.maxBytesPerSec = kFrameBytes * kFps;
  h.flags = 0x10;  // has an index
  h.totalFrames = kFrames;
  h.streams = 1;
  h.suggestedBufferSize = kFrameBytes;
  h.width = kWidth;
  h.height = kHeight;
  return Hdrl({Avih(h), VideoStreamList(kWidth, kHeight, kFrames, kFps),
               Text("IDIT", {"2011:05:14 09:30:00\0", 20})});
}

// N 35 deg 39' 31.20", E 139 deg 44' 43.50", with the version and map datum
// entries a camera writes beside them.  The datum string lies after the two
// rational arrays; its entry holds its file position like the arrays do.
Bytes GpsSubChunk(uint32_t payloadStart) {
  GpsDirectory dir = GpsPosition('N', Dms(35, 39, 3120, 100), 'E', Dms(139, 44, 4350, 100));
  GpsEntry version{0, 1, 4, 0x02020000, -1};
  GpsEntry datum{18, 2, 7, 0, -1};
  dir.entries.insert(dir.entries.begin(), {version, datum});
  dir.tail = Raw({"WGS-84\0", 7});
  dir.entries[1].value = payloadStart + GpsArrayOffset(dir, static_cast<int>(dir.arrays.size()));
  return Gps(dir, payloadStart);
}

Bytes MemoChunk() {
  Bytes table = Cat({TableEntry(0, 1, 0, 2), TableEntry(0, 2, 1, 0)});
  Bytes root = MemoSegment(MemoRootBody(2, kAscii, "Survey point 7", "Tide low, wind NE",
                                        Str("v1.0"), table));
  Bytes item1 = MemoSegment(MemoItemBody(Barcode2D({"4901234567894", "LOT-0815"})),
                            Segment().Next(2));
  Bytes item2 = MemoSegment(MemoItemBody(BarcodeMode3({"A-113"})), Segment().Next(0));
  return Memo({root, item1, item2});
}

Bytes Sample() {
  std::vector<Bytes> frames;
  for (uint32_t i = 0; i < kFrames; ++i) frames.push_back(Frame(i));
  return PlaceGps([&](const GpsStarts& starts) {
    return Avi({Header(),
                Info({Text("ISFT", {"make_sample 1.0\0", 16}),
                      Text("IART", {"Ada Lindqvist\0", 14})}),
                Junk({UserComment(kAscii, "Harbour at dawn"), GpsSubChunk(starts[0]),
                      MakerNote("Lens 4.5-45mm f/2.8, ISO 100, 1/250sec"), MemoChunk()}),
                MoviAndIndex(frames, "00db")});
  });
}

// Walks the chunks in [begin, end) and, for the lists players descend into,
// their children; returns the first odd-sized chunk's tag or an empty string.
std::string FirstOddChunk(const Bytes& b, size_t begin, size_t end) {
  for (size_t at = begin; at + 8 <= end;) {
    std::string tag(b.begin() + at, b.begin() + at + 4);
    uint32_t size = ReadLE32(b, at + 4);
    if (size % 2 != 0) return tag;
    if (tag == "LIST" && size >= 4) {
      std::string inner = FirstOddChunk(b, at + 12, at + 8 + size);
      if (!inner.empty()) return inner;
    }
    at += 8 + size;
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sample OUT.avi\n");
    return 2;
  }
  try {
    Bytes file = Sample();
    std::string odd = FirstOddChunk(file, 12, file.size());
    if (!odd.empty()) {
      std::fprintf(stderr, "make_sample: chunk \"%s\" has an odd size\n", odd.c_str());
      return 1;
    }
    WriteFile(argv[1], file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_sample: %s\n", e.what());
    return 1;
  }
  return 0;
}
