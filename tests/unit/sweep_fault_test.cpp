// Every read and every seek of every movie's walks made to fail in turn,
// through every export: the documented status, the file closed at once and
// not touched again, and no scratch memory left behind.
#include <gtest/gtest.h>

#include "avimemo.h"
#include "fault_file.h"
#include "sweep_exports.h"
#include "temp_file.h"
#include "test_seams.h"

namespace avimemo_test {
namespace {

struct Outcome {
  int32_t result;
  uint32_t reads, seeks, opens, callsAfterClose;
  bool closed;
  uint64_t scratchLive;
  std::vector<uint32_t> readSizes;
};

enum class Fault { kNone, kRead, kSeek };

Outcome RunWithFault(const NamedExport& e, const char* path, Fault fault, uint32_t k) {
  FaultFile file;
  if (fault == Fault::kRead) file.ShortReadAt(k, 0);
  if (fault == Fault::kSeek) file.ThrowOnSeekAt(k);
  avimemo::ScratchTestReset(0);
  int32_t result;
  {
    ScopedWalkFile use(file);
    result = e.call(path);
  }
  return {result,         file.readCalls,  file.seekCalls,
          file.openCalls, file.callsAfterClose, file.ClosedAtEnd(),
          avimemo::ScratchTestStats().live, file.readSizes};
}

void ExpectFailedCleanly(const NamedExport& e, const Outcome& clean, const Outcome& o,
                         const std::string& where) {
  if (e.returnsStatus) {
    EXPECT_EQ(o.result, AVIMEMO_ST_READ_FAILED) << where;
  } else {
    EXPECT_EQ(o.result, 0) << where;
  }
  EXPECT_TRUE(o.closed) << where;
  EXPECT_EQ(o.callsAfterClose, 0u) << where;
  EXPECT_EQ(o.scratchLive, 0u) << where;
  // A failed walk ends the call: a chain starts no walk after it.
  EXPECT_LE(o.opens, clean.opens) << where;
}

TEST(FaultSweep, EveryFailingReadAndSeekEndsTheCallCleanly) {
  for (const SweepMovie& movie : SweepMovies()) {
    TempFile file(movie.bytes);
    for (const NamedExport& e : AllExports()) {
      SCOPED_TRACE(movie.name + " / " + e.name);
      const Outcome clean = RunWithFault(e, file.c_str(), Fault::kNone, 0);
      ASSERT_TRUE(clean.closed);
      ASSERT_EQ(clean.callsAfterClose, 0u);
      if (e.returnsStatus) {
        ASSERT_EQ(clean.result, AVIMEMO_ST_OK);
      }
      for (uint32_t k = 1; k <= clean.reads; ++k) {
        // A read of nothing cannot come up short.
        if (clean.readSizes[k - 1] == 0) continue;
        ExpectFailedCleanly(e, clean, RunWithFault(e, file.c_str(), Fault::kRead, k),
                            "read " + std::to_string(k) + " of " + std::to_string(clean.reads));
      }
      for (uint32_t k = 1; k <= clean.seeks; ++k) {
        ExpectFailedCleanly(e, clean, RunWithFault(e, file.c_str(), Fault::kSeek, k),
                            "seek " + std::to_string(k) + " of " + std::to_string(clean.seeks));
      }
    }
  }
}

}  // namespace
}  // namespace avimemo_test
