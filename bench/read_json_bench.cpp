// What one call of the C ABI costs (AvimemoReadJson, libavimemo_read.so),
// against the reading it wraps with its buffers kept from one movie to the
// next (a MovieReader reused, the object written as the tool writes it):
// the difference is the reader each call makes and frees, and the copy
// into the caller's buffer.  Also the call on several threads at once.
//
//   build/bench/read_json_bench [--benchmark_filter=Abi]
//
// The movies: the sample, a movie whose memo chains 200 barcode items, and
// a 4 GiB movie (sparse, under $TMPDIR, removed at exit).  The page cache is
// warm: these are the costs of the library, not of the disk.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "abi/avimemo_read.h"
#include "movie_set.h"
#include "reading/movie_reading.h"
#include "record/movie_json.h"
#include "text/codec.h"
#include "text/json_writer.h"

namespace {

struct Movies {
  Movies() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "avimemo-read-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    bench_movies::Shape chain;
    chain.memoItems = 200;
    bench_movies::WriteMovie(dir + "/chain200.avi", chain);
    bench_movies::WriteMovie(dir + "/large.avi",
                             bench_movies::LargeShape(bench_movies::Layout::kCameraOrder));
  }
  ~Movies() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::string Path(const std::string& name) const {
    return name == "sample" ? std::string(AVIMEMO_SAMPLE_MOVIE) : dir + "/" + name + ".avi";
  }
  std::string dir;
};

const Movies& TheMovies() {
  static Movies movies;
  return movies;
}

void BM_Abi(benchmark::State& state, const std::string& movie) {
  const std::string path = TheMovies().Path(movie);
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    size_t n = AvimemoReadJson(path.c_str(), buffer.data(), buffer.size());
    if (n == 0 || n > buffer.size()) state.SkipWithError("no line");
    benchmark::DoNotOptimize(n);
  }
}

void BM_ReaderKept(benchmark::State& state, const std::string& movie) {
  const std::string path = TheMovies().Path(movie);
  avimemo::MovieReader reader;
  std::string line;
  for (auto _ : state) {
    avimemo::MovieReading reading;
    reader.Read(path, reading);
    line.clear();
    avimemo::JsonWriter json(line, false);
    avimemo::WriteMovieJson(reading, avimemo::PathToUtf8(path), false, json);
    line += '\n';
    benchmark::DoNotOptimize(line.data());
  }
}

void RegisterAll() {
  for (const char* movie : {"sample", "chain200", "large"}) {
    benchmark::RegisterBenchmark((std::string("Abi/") + movie).c_str(), BM_Abi, movie)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("ReaderKept/") + movie).c_str(), BM_ReaderKept,
                                 movie)
        ->Unit(benchmark::kMicrosecond);
  }
  // Every thread its own calls on the sample; time is per call and thread.
  benchmark::RegisterBenchmark("Abi/sample/threads", BM_Abi, std::string("sample"))
      ->Unit(benchmark::kMicrosecond)
      ->ThreadRange(1, 8)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
