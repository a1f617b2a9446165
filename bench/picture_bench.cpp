// Pictures of the catalogue (tools/picture): 1,000 Motion JPEG movies of
// 640x480 made into their pictures on one thread, and what else the figure
// needs beside it.
//
//   build-bench/bench/picture_bench [--benchmark_filter=Files]
//
// The movies are made once: each a camera-like AVI (header list, private
// area, two 640x480 frames of 4:2:2 JPEG at quality 85 with audio between
// them), every frame different.  Files/ writes them under $TMPDIR and reads
// them as the tool would, a pread per request of the source (page cache
// warm); Memory/ hands the bytes from memory, the cost of the pictures alone.
// Each benchmark reports the time per movie and how much the process's
// resident memory grew from the first pass to the last (flat when the
// worker's buffers are reused).
//
// MotionJpegThroughLibavcodec/ decodes the same frames with libavcodec and
// libswscale instead of libturbojpeg's scaled decode, the comparison that
// picks libturbojpeg for Motion JPEG.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "jpeg_layout.h"
#include "picture.h"
#include "riffkit.h"
#if AVIMEMO_BENCH_AVCODEC
#include "av_decoder.h"
#include "jpeg_scaler.h"
#endif

namespace {

using riffkit::Bytes;
constexpr int kMovies = 1000;
constexpr int kWidth = 640, kHeight = 480;

// A frame with smooth light, edges and fine texture, shifted per movie, so
// that its JPEG is of a camera's size (about 40 KB at quality 85).
Bytes Frame(int n, tjhandle encoder) {
  std::vector<uint8_t> rgb(kWidth * kHeight * 3);
  uint32_t noise = 2166136261u ^ static_cast<uint32_t>(n);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1664525u + 1013904223u;
      const int grain = static_cast<int>(noise >> 28) - 8;
      const bool square = ((x + 3 * n) / 40 + (y + n) / 40) % 2 == 0;
      uint8_t* p = &rgb[(y * kWidth + x) * 3];
      p[0] = static_cast<uint8_t>(std::min(255, std::max(0, (x * 255 / kWidth) + grain + (square ? 30 : 0))));
      p[1] = static_cast<uint8_t>(std::min(255, std::max(0, (y * 255 / kHeight) + grain)));
      p[2] = static_cast<uint8_t>(std::min(255, std::max(0, ((x + y + 7 * n) % 256) + grain)));
    }
  }
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  if (tjCompress2(encoder, rgb.data(), kWidth, 0, kHeight, TJPF_RGB, &jpeg, &size, TJSAMP_422, 85,
                  0) != 0) {
    std::abort();
  }
  Bytes out(jpeg, jpeg + size);
  tjFree(jpeg);
  return out;
}

Bytes CameraMovie(const Bytes& first, const Bytes& second) {
  using namespace riffkit;
  return Avi({Hdrl({Avih(), CodedVideoStreamList("MJPG", kWidth, kHeight, 24, 2)}),
              Junk({UserComment(kAscii, "Harbour at dawn"), MakerNote("bench"),
                    Chunk("zdc2", Fill(512))}),
              List("movi", {Chunk("00dc", first), Chunk("01wb", Fill(8820)), Chunk("00dc", second)}),
              Chunk("idx1", Fill(48))});
}

struct MovieSet {
  std::vector<Bytes> movies;
  std::vector<Bytes> frames;
  std::vector<std::string> paths;
  std::string dir;
  size_t frameBytes = 0;

  MovieSet() {
    tjhandle encoder = tjInitCompress();
    for (int i = 0; i < kMovies; ++i) frames.push_back(Frame(i, encoder));
    tjDestroy(encoder);
    std::string pattern = (std::filesystem::temp_directory_path() / "picture-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    for (int i = 0; i < kMovies; ++i) {
      movies.push_back(CameraMovie(frames[i], frames[(i + 1) % kMovies]));
      frameBytes += frames[i].size();
      paths.push_back(dir + "/" + std::to_string(i) + ".avi");
      riffkit::WriteFile(paths.back(), movies.back());
    }
  }
  ~MovieSet() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
};

const MovieSet& Movies() {
  static const MovieSet set;
  return set;
}

long ResidentKiB() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// made: pictures made (thumbnails found) in the last pass of the 1,000.
void Report(benchmark::State& state, long residentAfterFirst, int made) {
  // Seconds per movie, printed with its unit prefix (us, ms).
  state.counters["per_movie"] = benchmark::Counter(
      kMovies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["rss_growth_KiB"] = static_cast<double>(ResidentKiB() - residentAfterFirst);
  state.counters["made"] = made;
  state.counters["frame_KB"] = Movies().frameBytes / 1024.0 / kMovies;
}

void Memory(benchmark::State& state) {
  const MovieSet& set = Movies();
  avimemo_picture::PictureMaker maker;
  long first = -1;
  int made = 0;
  for (auto _ : state) {
    made = 0;
    for (const Bytes& m : set.movies) {
      avimemo_picture::ByteSource source;
      source.length = m.size();
      source.readAt = [&m](uint64_t at, uint8_t* out, size_t n) {
        std::memcpy(out, m.data() + at, n);
        return n;
      };
      const avimemo_picture::PictureResult r = maker.Make(source);
      made += r.made;
      benchmark::DoNotOptimize(r.jpeg.data());
    }
    if (first < 0) first = ResidentKiB();
  }
  Report(state, first, made);
}

void Files(benchmark::State& state) {
  const MovieSet& set = Movies();
  avimemo_picture::PictureMaker maker;
  long first = -1;
  int made = 0;
  for (auto _ : state) {
    made = 0;
    for (const std::string& path : set.paths) {
      const int fd = ::open(path.c_str(), O_RDONLY);
      const off_t length = ::lseek(fd, 0, SEEK_END);
      avimemo_picture::ByteSource source;
      source.length = static_cast<uint64_t>(length);
      source.readAt = [fd](uint64_t at, uint8_t* out, size_t n) {
        const ssize_t got = ::pread(fd, out, n, static_cast<off_t>(at));
        return got < 0 ? size_t{0} : static_cast<size_t>(got);
      };
      const avimemo_picture::PictureResult r = maker.Make(source);
      made += r.made;
      ::close(fd);
    }
    if (first < 0) first = ResidentKiB();
  }
  Report(state, first, made);
}

void ThumbnailCheck(benchmark::State& state) {
  const MovieSet& set = Movies();
  avimemo_picture::PictureMaker maker;
  long first = -1;
  int found = 0;
  for (auto _ : state) {
    found = 0;
    for (const Bytes& m : set.movies) {
      avimemo_picture::ByteSource source;
      source.length = m.size();
      source.readAt = [&m](uint64_t at, uint8_t* out, size_t n) {
        std::memcpy(out, m.data() + at, n);
        return n;
      };
      found += maker.HasCameraThumbnail(source);
    }
    if (first < 0) first = ResidentKiB();
  }
  Report(state, first, found);
}

#if AVIMEMO_BENCH_AVCODEC
void MotionJpegThroughLibavcodec(benchmark::State& state) {
  using namespace avimemo_picture;
  const MovieSet& set = Movies();
  AvDecoder decoder;
  JpegScaler encoder;
  VideoStream stream;
  stream.found = stream.hasFormat = true;
  std::memcpy(stream.compression, "MJPG", 4);
  stream.width = kWidth;
  stream.height = kHeight;
  stream.bitCount = 24;
  RgbImage picture;
  std::vector<uint8_t> packet, jpeg;
  long first = -1;
  int made = 0;
  for (auto _ : state) {
    made = 0;
    for (const Bytes& f : set.frames) {
      std::string why;
      if (!decoder.Open(stream, &why)) std::abort();
      packet.assign(f.begin(), f.end());
      packet.resize(f.size() + AvDecoder::kPadding, 0);
      if (decoder.Feed(packet.data(), f.size(), picture, &why) == AvDecoder::Fed::kPicture &&
          encoder.Encode(picture, jpeg, &why)) {
        ++made;
      }
      decoder.Close();
    }
    if (first < 0) first = ResidentKiB();
  }
  Report(state, first, made);
}
BENCHMARK(MotionJpegThroughLibavcodec)->Unit(benchmark::kMillisecond)->MinTime(2);
#endif

BENCHMARK(Memory)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Files)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ThumbnailCheck)->Unit(benchmark::kMillisecond)->MinTime(1);

}  // namespace

BENCHMARK_MAIN();
