// Time per call of every export on the sample movie, on movies with long memo
// chains and on 4 GiB movies, with what one call costs in file operations.
//
//   build-bench/bench/avimemo_bench [--benchmark_filter=Large]
//
// Each benchmark reports, besides its time, the counts of one extra call made
// through a counting file: opens (walks), reads, seeks and bytes read.  The
// movies are written under $TMPDIR (sparse; the 4 GiB ones take well under
// 1 MiB of disk) and removed at exit.  The page cache is warm: these are the
// costs of the library, not of the disk.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "avimemo.h"
#include "core/walker.h"
#include "fault_file.h"
#include "movie_set.h"

namespace {

using bench_movies::Layout;
using bench_movies::Shape;

// ---- The movies ---------------------------------------------------------------

class MovieFiles {
 public:
  ~MovieFiles() {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // Generated on first use, kept until exit.
  const std::string& Get(const std::string& name) {
    auto found = paths_.find(name);
    if (found != paths_.end()) return found->second;
    if (dir_.empty()) {
      std::string pattern =
          (std::filesystem::temp_directory_path() / "avimemo-bench-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) std::abort();
      dir_ = pattern;
    }
    std::string path = dir_ + "/" + name + ".avi";
    bench_movies::WriteMovie(path, ShapeOf(name));
    return paths_[name] = path;
  }

 private:
  static Shape ShapeOf(const std::string& name) {
    Shape s;
    if (name == "large") return bench_movies::LargeShape(Layout::kCameraOrder);
    if (name == "large_metadata_last") return bench_movies::LargeShape(Layout::kMetadataLast);
    if (name == "large_without_info") return bench_movies::LargeShape(Layout::kWithoutInfo);
    if (name.rfind("chain", 0) == 0) s.memoItems = static_cast<uint32_t>(std::stoul(name.substr(5)));
    return s;
  }

  std::string dir_;
  std::map<std::string, std::string> paths_;
};

MovieFiles& Movies() {
  static MovieFiles files;
  return files;
}

std::string MoviePath(const std::string& name) {
  if (name == "sample") return AVIMEMO_SAMPLE_MOVIE;
  return Movies().Get(name);
}

// ---- The calls ------------------------------------------------------------------

// Host-side buffers of the size the manual asks for, kept across calls.
struct HostBuffers {
  char comment[AVIMEMO_COMMENT_CAP];
  char text1[AVIMEMO_MEMO_TEXT_CAP], text2[AVIMEMO_MEMO_TEXT_CAP];
  std::vector<MemoItemEntry> entries = std::vector<MemoItemEntry>(AVIMEMO_MAX_ITEM_ENTRIES);
  std::vector<char> block = std::vector<char>(1 << 20);
  std::vector<uint32_t> offsets = std::vector<uint32_t>(AVIMEMO_MAX_FIELD_OFFSETS);
};

HostBuffers& Host() {
  static HostBuffers host;
  return host;
}

enum Export { kMemoFile, kMemoFileInfo, kRootFile, kRootFileBC };

const char* const kExportNames[] = {"GetAVIMemoFile", "GetAVIMemoFileInfo",
                                    "GetAVIZMetaRootFile", "GetAVIZMetaRootFileBC"};

// One call; returns something that depends on what it read, so that nothing
// is optimised away and a call that reads nothing shows.
int64_t Call(Export e, const char* path) {
  HostBuffers& h = Host();
  switch (e) {
    case kMemoFile: {
      int16_t code = -1;
      GetAVIMemoFile(path, &code, h.comment);
      return code;
    }
    case kMemoFileInfo: {
      ShootingInfo info = {};
      GetAVIMemoFileInfo(path, &info);
      return info.year + info.latitude[0];
    }
    case kRootFile: {
      uint16_t count = 0, length1 = 0, length2 = 0;
      int16_t code = -1;
      GetAVIZMetaRootFile(path, &count, &code, &length1, h.text1, &length2, h.text2,
                          h.entries.data());
      return count + code;
    }
    case kRootFileBC: {
      uint16_t first = 1, fields = 0;
      uint32_t length = static_cast<uint32_t>(h.block.size());
      GetAVIZMetaRootFileBC(path, &first, &fields, h.block.data(), &length, h.offsets.data());
      return fields + length;
    }
  }
  return 0;
}

void ReportCounts(benchmark::State& state, Export e, const char* path) {
  avimemo_test::FaultFile file;
  {
    avimemo_test::ScopedWalkFile use(file);
    benchmark::DoNotOptimize(Call(e, path));
  }
  state.counters["walks"] = file.openCalls;
  state.counters["reads"] = file.readCalls;
  state.counters["seeks"] = file.seekCalls;
  state.counters["bytes_read"] = static_cast<double>(file.bytesRead);
}

void BM_Export(benchmark::State& state, Export e, const std::string& movie) {
  const std::string path = MoviePath(movie);
  if (Call(e, path.c_str()) <= 0) {
    state.SkipWithError("the call read nothing");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Call(e, path.c_str()));
  ReportCounts(state, e, path.c_str());
}

// The one export that touches no file, on the sample movie's barcode block:
// the last string of the block, the longest search.
void BM_StringInfo(benchmark::State& state) {
  HostBuffers& h = Host();
  const std::string path = MoviePath("sample");
  uint16_t first = 1, fields = 0;
  uint32_t length = static_cast<uint32_t>(h.block.size());
  GetAVIZMetaRootFileBC(path.c_str(), &first, &fields, h.block.data(), &length, h.offsets.data());
  if (fields == 0) {
    state.SkipWithError("the sample movie holds no barcode chain");
    return;
  }
  const uint16_t blockLength = static_cast<uint16_t>(length);
  const uint16_t index = fields;
  char dest[256];
  uint16_t stringLength = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GetAVIZMetaStringInfo(h.block.data(), &blockLength, &index, dest, &stringLength));
    benchmark::ClobberMemory();
  }
}

void RegisterAll() {
  const std::vector<std::string> movies = {"sample", "chain100", "chain1000", "large",
                                           "large_metadata_last", "large_without_info"};
  for (const std::string& movie : movies) {
    for (Export e : {kMemoFile, kMemoFileInfo, kRootFile, kRootFileBC}) {
      // The chain movies are there for the chain; the rest of their walks is
      // the sample's.
      if (movie.rfind("chain", 0) == 0 && e != kRootFileBC && e != kRootFile) continue;
      std::string name = std::string(kExportNames[e]) + "/" + movie;
      benchmark::RegisterBenchmark(name.c_str(), [e, movie](benchmark::State& state) {
        BM_Export(state, e, movie);
      })->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RegisterBenchmark("GetAVIZMetaStringInfo/sample_block", BM_StringInfo);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
