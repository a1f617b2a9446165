// The movies that the speed figures and the I/O counts are taken on, written
// as sparse files so that a movie of 4 GiB costs a few hundred KiB of disk.
//
//   bench_movies::Shape shape = bench_movies::LargeShape(Layout::kCameraOrder);
//   bench_movies::Placed movie = bench_movies::WriteMovie(path, shape);
//
// A movie is a real AVI as far as any reader goes: "hdrl" describes one
// uncompressed 24-bit video stream, "movi" holds that many frame chunks of
// exactly the frame size the headers declare, and "idx1" indexes every one.
// Only the pixels are not written: the file system hands back zeros for
// them, which is a black frame.
//
// RIFF sizes are 32 bits, so one RIFF body holds at most 4 GiB - 1 bytes.
// The large movie is the largest whole number of 3840x2160 frames that fits
// in one RIFF with the camera's metadata beside it: 172 frames, a "movi"
// list of 4,279,911,780 bytes (3.99 GiB).  A movie continued in further
// RIFF "AVIX" bodies would be no harder for the library: a walk never looks
// past the first RIFF body.
//
// Header-only, shared by bench/ and tests/unit/io_accounting_test.cpp.
#pragma once

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "riffkit.h"

namespace bench_movies {

using riffkit::Bytes;

// Where the camera's metadata stands relative to the movie data.
enum class Layout {
  kCameraOrder,    // hdrl, INFO, JUNK, movi, idx1: what cameras write
  kMetadataLast,   // hdrl, INFO, movi, idx1, JUNK: metadata appended by an editor
  kWithoutInfo,    // hdrl, JUNK, movi, idx1: no artist, so that walk runs to the end
};

struct Shape {
  Layout layout = Layout::kCameraOrder;
  uint32_t width = 32;
  uint32_t height = 24;
  uint32_t frames = 3;
  uint32_t framesPerSecond = 24;
  uint32_t memoItems = 2;  // barcode items after the memo root, chained 1, 2, ... 0
};

// Byte ranges of the file that a metadata reader has no business reading:
// the frames (everything inside "movi" after its list type) and the index
// payload.  Both grow with the movie.
struct Placed {
  uint64_t fileLength = 0;
  uint64_t moviDataBegin = 0, moviDataEnd = 0;
  uint64_t indexDataBegin = 0, indexDataEnd = 0;
};

inline uint32_t FrameBytes(const Shape& s) { return (s.width * 3 + 3) / 4 * 4 * s.height; }

inline Bytes CameraHeader(const Shape& s) {
  riffkit::MainHeader h;
  h.microSecPerFrame = 1000000 / s.framesPerSecond;
  h.maxBytesPerSec = FrameBytes(s) * s.framesPerSecond;
  h.totalFrames = s.frames;
  h.suggestedBufferSize = FrameBytes(s);
  h.width = s.width;
  h.height = s.height;
  return riffkit::Hdrl({riffkit::Avih(h),
                        riffkit::VideoStreamList(s.width, s.height, s.frames, s.framesPerSecond),
                        riffkit::Text("IDIT", {"2011:05:14 09:30:00\0", 20})});
}

inline Bytes CameraInfo() {
  return riffkit::Info({riffkit::Text("IART", {"Ada Lindqvist\0", 14})});
}

// Root segment counting n items, then n barcode items, item k naming k + 1
// as its successor and the last naming none.
inline Bytes MemoChain(uint32_t n) {
  using namespace riffkit;
  Bytes table;
  for (uint32_t k = 0; k < n; ++k) Append(table, TableEntry(0, static_cast<uint8_t>(k), 0, 0));
  std::vector<Bytes> segments{MemoSegment(
      MemoRootBody(static_cast<uint16_t>(n), kAscii, "Survey point 7", "Tide low, wind NE",
                   Str("v1.0"), table))};
  for (uint32_t k = 1; k <= n; ++k) {
    uint16_t next = k < n ? static_cast<uint16_t>(k + 1) : 0;
    segments.push_back(MemoSegment(
        MemoItemBody(Barcode2D({"49012345" + std::to_string(10000 + k), "LOT-0815"})),
        Segment().Next(next)));
  }
  return Memo(segments);
}

// The private area; its GPS directory holds absolute file positions, so it
// is built for the offset at which the JUNK chunk lands.
inline Bytes CameraJunk(const Shape& s, uint64_t junkOffset) {
  using namespace riffkit;
  Bytes junk = PlaceGps([&](const GpsStarts& starts) {
    uint32_t start = starts[0] == 0 ? 0 : starts[0] + static_cast<uint32_t>(junkOffset);
    return Junk({UserComment(kAscii, "Harbour at dawn"),
                 Gps(GpsPosition('N', Dms(35, 39, 3120, 100), 'E', Dms(139, 44, 4350, 100)), start),
                 MakerNote("Lens 4.5-45mm f/2.8, ISO 100, 1/250sec"), MemoChain(s.memoItems)});
  });
  return junk;
}

// The largest whole number of 4K frames whose movie fits in one RIFF body.
inline Shape LargeShape(Layout layout) {
  Shape s;
  s.layout = layout;
  s.width = 3840;
  s.height = 2160;
  const uint64_t perFrame = 8 + uint64_t{FrameBytes(s)} + 16;  // chunk header, pixels, index entry
  const uint64_t metadata = 64 * 1024;                          // far more than the headers take
  s.frames = static_cast<uint32_t>((0xFFFFFFFEull - metadata) / perFrame);
  return s;
}

namespace detail {

inline void PutLE32At(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void WriteAt(int fd, const Bytes& bytes, uint64_t at) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("bench_movies: write failed");
    done += static_cast<size_t>(n);
  }
}

}  // namespace detail

// Writes the movie to path (replacing it) and tells where its data lies.
inline Placed WriteMovie(const std::string& path, const Shape& s) {
  const uint64_t frameBytes = FrameBytes(s);
  const uint64_t frameChunk = 8 + frameBytes + (frameBytes & 1);
  const uint64_t moviList = 12 + frameChunk * s.frames;  // "LIST", size, "movi", frames

  Bytes front = riffkit::Cat({riffkit::Str("RIFF"), riffkit::LE32(0), riffkit::Str("AVI "),
                              CameraHeader(s)});
  if (s.layout != Layout::kWithoutInfo) riffkit::Append(front, CameraInfo());
  if (s.layout != Layout::kMetadataLast) riffkit::Append(front, CameraJunk(s, front.size()));

  Placed p;
  const uint64_t moviAt = front.size();
  p.moviDataBegin = moviAt + 12;
  p.moviDataEnd = moviAt + moviList;

  Bytes index;
  for (uint32_t k = 0; k < s.frames; ++k) {
    riffkit::Append(index, riffkit::Str("00db"));
    riffkit::PutLE32(index, 0x10);  // key frame
    riffkit::PutLE32(index, static_cast<uint32_t>(4 + frameChunk * k));
    riffkit::PutLE32(index, static_cast<uint32_t>(frameBytes));
  }
  Bytes back = riffkit::Chunk("idx1", index);
  p.indexDataBegin = p.moviDataEnd + 8;
  p.indexDataEnd = p.moviDataEnd + back.size();
  if (s.layout == Layout::kMetadataLast)
    riffkit::Append(back, CameraJunk(s, p.moviDataEnd + back.size()));

  p.fileLength = p.moviDataEnd + back.size();
  if (p.fileLength - 8 > 0xFFFFFFFFull) throw std::runtime_error("bench_movies: too large for RIFF");
  detail::PutLE32At(front, 4, static_cast<uint32_t>(p.fileLength - 8));

  Bytes listHeader = riffkit::Cat({riffkit::Str("LIST"),
                                   riffkit::LE32(static_cast<uint32_t>(moviList - 8)),
                                   riffkit::Str("movi")});
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("bench_movies: cannot create " + path);
  try {
    // Setting the length first leaves every byte not written below a hole.
    if (::ftruncate(fd, static_cast<off_t>(p.fileLength)) != 0)
      throw std::runtime_error("bench_movies: cannot size " + path);
    detail::WriteAt(fd, front, 0);
    detail::WriteAt(fd, listHeader, moviAt);
    Bytes frameHeader = riffkit::Cat({riffkit::Str("00db"),
                                      riffkit::LE32(static_cast<uint32_t>(frameBytes))});
    for (uint32_t k = 0; k < s.frames; ++k)
      detail::WriteAt(fd, frameHeader, p.moviDataBegin + frameChunk * k);
    detail::WriteAt(fd, back, p.moviDataEnd);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return p;
}

// Disk blocks the file really occupies, in bytes.
inline uint64_t AllocatedBytes(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_blocks) * 512;
}

}  // namespace bench_movies
