// Every movie of the regression corpus (inputs that once found a fault)
// through every export with guarded host buffers, in the ordinary suite: the
// fuzz script replays them too, but only where clang is at hand.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "sweep_exports.h"

namespace avimemo_test {
namespace {

namespace fs = std::filesystem;

TEST(RegressionCorpus, EveryMovieKeepsThePromises) {
  const fs::path dir = fs::path(AVIMEMO_SOURCE_DIR) / "fuzz" / "regress" / "exports";
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << dir;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    riffkit::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(CheckAllExports(bytes), "") << file.filename();
    EXPECT_EQ(CheckAllExports(file.c_str()), "") << file.filename() << " read from the file";
  }
}

}  // namespace
}  // namespace avimemo_test
