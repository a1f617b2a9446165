// Writes a set of test movies to DIR/<name>.avi:
//   dump_fixtures DIR          the fixture catalogue (fuzz seeds, the DLL
//                              against the native library)
//   dump_fixtures --tool DIR   the avimemo tool's test movies (tests/cli)
//   dump_fixtures --host DIR   the Windows test host's movies (tests/host)
//   dump_fixtures --facts DIR  the facts reader's patched movies
//                              (tests/fixtures/facts/cases/)
//   dump_fixtures --catalogue DIR
//                              the catalogue page's movies (tests/catalogue),
//                              in folders, by their paths
//   dump_fixtures --sparse DIR movies whose chunks declare up to 4 GiB - 2,
//                              as sparse files (sparse_movies.h)
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "fixtures.h"
#include "sparse_movies.h"

namespace {

// The ffmpeg movie the host's set is partly built from, in the source tree.
std::string FfmpegMovie() {
  return std::string(AVIMEMO_SOURCE_DIR) + "/tests/fixtures/ffmpeg/artist_host_test.avi";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string set = argc == 3 ? argv[1] : "";
  if (!(argc == 2 || (argc == 3 && (set == "--tool" || set == "--host" || set == "--facts" ||
                                    set == "--sparse" || set == "--catalogue")))) {
    std::fprintf(stderr,
                 "usage: dump_fixtures [--tool | --host | --facts | --sparse | --catalogue] DIR\n");
    return 2;
  }
  try {
    std::filesystem::path dir = argv[argc - 1];
    std::filesystem::create_directories(dir);
    if (set == "--sparse") {
      for (const avimemo_test::SparseMovie& m : avimemo_test::SparseMovies())
        avimemo_test::WriteSparseMovie((dir / (m.name + ".avi")).string(), m);
      return 0;
    }
    if (set == "--catalogue") {
      for (const avimemo_test::PathFixture& m : avimemo_test::CatalogueFixtures()) {
        const std::filesystem::path path = dir / std::filesystem::u8path(m.path);
        std::filesystem::create_directories(path.parent_path());
        riffkit::WriteFile(path.string(), m.bytes);
      }
      return 0;
    }
    const std::vector<avimemo_test::NamedFixture> movies =
        set == "--tool"    ? avimemo_test::ToolFixtures()
        : set == "--host"  ? avimemo_test::HostFixtures(riffkit::ReadFile(FfmpegMovie()))
        : set == "--facts" ? avimemo_test::FactsFixtures(std::string(AVIMEMO_SOURCE_DIR) +
                                                         "/tests/fixtures/facts/cases")
                          : avimemo_test::AllFixtures();
    for (const avimemo_test::NamedFixture& f : movies) {
      riffkit::WriteFile((dir / (f.name + ".avi")).string(), f.bytes);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dump_fixtures: %s\n", e.what());
    return 1;
  }
  return 0;
}
