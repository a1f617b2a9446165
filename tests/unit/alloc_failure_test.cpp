// Every scratch allocation of every movie's walks made to fail in turn,
// through every export: GetAVIMemoFileInfo reports ST_ALLOC_FAILED and
// writes nothing, the others return 0, the file is closed, and nothing
// allocated before the failure is left behind.
#include <cstring>

#include <gtest/gtest.h>

#include "avimemo.h"
#include "fault_file.h"
#include "fixtures.h"
#include "sweep_exports.h"
#include "temp_file.h"
#include "test_seams.h"

namespace avimemo_test {
namespace {

TEST(AllocFailureSweep, EveryFailingAllocationEndsTheCallCleanly) {
  uint64_t failuresTried = 0;
  for (const SweepMovie& movie : SweepMovies()) {
    TempFile file(movie.bytes);
    for (const NamedExport& e : AllExports()) {
      SCOPED_TRACE(movie.name + " / " + e.name);
      avimemo::ScratchTestReset(0);
      ASSERT_EQ(e.call(file.c_str()), 0);
      const uint64_t allocations = avimemo::ScratchTestStats().allocations;
      ASSERT_EQ(avimemo::ScratchTestStats().live, 0u);
      for (uint64_t k = 1; k <= allocations; ++k) {
        FaultFile watched;
        avimemo::ScratchTestReset(k);
        int32_t result;
        {
          ScopedWalkFile use(watched);
          result = e.call(file.c_str());
        }
        const std::string where = "allocation " + std::to_string(k) + " of " +
                                  std::to_string(allocations);
        EXPECT_EQ(result, e.returnsStatus ? AVIMEMO_ST_ALLOC_FAILED : 0) << where;
        EXPECT_TRUE(watched.ClosedAtEnd()) << where;
        EXPECT_EQ(watched.callsAfterClose, 0u) << where;
        EXPECT_EQ(avimemo::ScratchTestStats().live, 0u) << where;
        ++failuresTried;
      }
    }
  }
  avimemo::ScratchTestReset(0);
  // The catalogue reaches every allocating reader, so the sweep has work.
  EXPECT_GT(failuresTried, 50u);
}

// The shooting information is all or nothing: a failing allocation late in
// the walk leaves the caller's record as it was.
TEST(AllocFailureSweep, ShootingInformationIsUntouchedWhenAnAllocationFails) {
  TempFile file(FixtureNamed("everything").bytes);
  avimemo::ScratchTestReset(0);
  ShootingInfo info;
  ASSERT_EQ(GetAVIMemoFileInfo(file.c_str(), &info), AVIMEMO_ST_OK);
  const uint64_t allocations = avimemo::ScratchTestStats().allocations;
  ASSERT_GE(allocations, 2u);
  for (uint64_t k = 1; k <= allocations; ++k) {
    avimemo::ScratchTestReset(k);
    std::memset(&info, 0x5C, sizeof info);
    ASSERT_EQ(GetAVIMemoFileInfo(file.c_str(), &info), AVIMEMO_ST_ALLOC_FAILED);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&info);
    for (size_t i = 0; i < sizeof info; ++i) ASSERT_EQ(b[i], 0x5C) << "byte " << i << ", allocation " << k;
  }
  avimemo::ScratchTestReset(0);
}

}  // namespace
}  // namespace avimemo_test
