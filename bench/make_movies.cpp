// Writes the generated movies of the peer comparison (bench/peers.py).
//
//   make_bench_movies DIR            the set: camera.avi (small, camera
//                                    order), chain100.avi (a memo chain of
//                                    100 barcode items), large.avi,
//                                    large_metadata_last.avi (4 GiB, sparse)
//   make_bench_movies --batch N DIR  N small camera movies movie00000.avi ...
//                                    for the batch runs; their frame counts
//                                    differ, so no two files are the same
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "movie_set.h"

namespace {

using bench_movies::Layout;
using bench_movies::Shape;

int Usage() {
  std::fprintf(stderr, "usage: make_bench_movies DIR | make_bench_movies --batch N DIR\n");
  return 2;
}

void Write(const std::string& path, const Shape& shape) {
  bench_movies::Placed p = bench_movies::WriteMovie(path, shape);
  std::printf("%s  %llu bytes, %llu on disk\n", path.c_str(),
              static_cast<unsigned long long>(p.fileLength),
              static_cast<unsigned long long>(bench_movies::AllocatedBytes(path)));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 2) {
      const std::string dir = argv[1];
      Write(dir + "/camera.avi", Shape{});
      Shape chain;
      chain.memoItems = 100;
      Write(dir + "/chain100.avi", chain);
      Write(dir + "/large.avi", bench_movies::LargeShape(Layout::kCameraOrder));
      Write(dir + "/large_metadata_last.avi", bench_movies::LargeShape(Layout::kMetadataLast));
      return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--batch") == 0) {
      const long n = std::strtol(argv[2], nullptr, 10);
      if (n <= 0) return Usage();
      const std::string dir = argv[3];
      for (long k = 0; k < n; ++k) {
        Shape s;
        s.frames = 1 + static_cast<uint32_t>(k % 8);
        char name[32];
        std::snprintf(name, sizeof name, "/movie%05ld.avi", k);
        bench_movies::WriteMovie(dir + name, s);
      }
      std::printf("%ld movies in %s\n", n, dir.c_str());
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_movies: %s\n", e.what());
    return 1;
  }
  return Usage();
}
