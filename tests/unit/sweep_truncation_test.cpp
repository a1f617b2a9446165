// Every movie cut at every length from 0 to its full size, through every
// export: no fault, only documented results, nothing written outside the
// host buffers, and the same result on every run.
#include <gtest/gtest.h>

#include "sweep_exports.h"
#include "temp_file.h"
#include "memory_file.h"

namespace avimemo_test {
namespace {

TEST(TruncationSweep, EveryCutOfEveryMovieKeepsThePromises) {
  for (const SweepMovie& movie : SweepMovies()) {
    SCOPED_TRACE(movie.name);
    for (size_t cut = 0; cut <= movie.bytes.size(); ++cut) {
      // An exact copy of the cut, so that a read past its end is seen.
      riffkit::Bytes bytes(movie.bytes.begin(), movie.bytes.begin() + cut);
      ASSERT_EQ(CheckAllExports(bytes), "") << "cut at " << cut << " of " << movie.bytes.size();
    }
  }
}

// The sweep reads from memory; a few cuts through real files show that the
// file layer gives the same results.
TEST(TruncationSweep, RealFilesGiveTheSameResultsAsMemory) {
  const std::vector<SweepMovie> movies = SweepMovies();
  const riffkit::Bytes& full = movies.back().bytes;
  for (size_t cut : {size_t{0}, size_t{7}, size_t{12}, size_t{100}, full.size() / 2, full.size()}) {
    riffkit::Bytes bytes(full.begin(), full.begin() + cut);
    TempFile file(bytes);
    ExportSweeper fromFile(GuardedBuffer::kAgainstEnd), fromMemory(GuardedBuffer::kAgainstEnd);
    ExportRun a = fromFile.Run(file.c_str());
    avimemo_fuzz::MemoryFile memory(bytes.data(), bytes.size());
    ExportRun b;
    {
      avimemo_fuzz::ScopedMemoryWalk walk(memory);
      b = fromMemory.Run(file.c_str());
    }
    EXPECT_TRUE(a.broken.empty() && b.broken.empty()) << "cut at " << cut;
    EXPECT_EQ(a.transcript, b.transcript) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace avimemo_test

namespace avimemo_test {
namespace {

// What the sweeps rely on: the first byte outside a host buffer, on either
// side, cannot be touched.
TEST(TruncationSweepDeathTest, GuardPagesFaultOnTheFirstByteOutside) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GuardedBuffer atEnd(256, GuardedBuffer::kAgainstEnd, 1);
  GuardedBuffer atStart(256, GuardedBuffer::kAgainstStart, 1);
  atEnd.bytes()[255] = 1;
  atStart.bytes()[0] = 1;
  EXPECT_DEATH(static_cast<volatile uint8_t*>(atEnd.bytes())[256] = 1, "");
  EXPECT_DEATH(static_cast<volatile uint8_t*>(atStart.bytes())[-1] = 1, "");
  EXPECT_FALSE(atEnd.Untouched());
}

}  // namespace
}  // namespace avimemo_test
