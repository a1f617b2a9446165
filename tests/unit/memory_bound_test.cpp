// The scratch memory a call holds at its peak is bounded by the largest
// payload the file actually holds plus a small constant, whatever sizes the
// file declares: a declared size never turns into an allocation by itself.
#include <algorithm>

#include <gtest/gtest.h>

#include "../../fuzz/memory_file.h"
#include "fixtures.h"
#include "sweep_exports.h"
#include "test_seams.h"

namespace avimemo_test {
namespace {

using riffkit::Bytes;

// The terminating byte of each buffer and room for the few small reads that
// may be held beside a payload.
constexpr uint64_t kSlack = 64;

bool IsContainer(const std::string& what) {
  auto ends = [&](const char* tail) {
    const std::string t(tail);
    return what.size() >= t.size() && what.compare(what.size() - t.size(), t.size(), t) == 0;
  };
  return what == "RIFF size" || what == "JUNK size" || what == "JUNK/cmem size" ||
         ends("LIST size") || ends("segment length") || ends("header length") ||
         what == "item count" || what == "GPS entry count";
}

uint32_t ValueOf(const Bytes& b, const SizeField& f) {
  uint32_t v = 0;
  for (int k = 0; k < f.width; ++k) {
    int shift = 8 * (f.bigEndian ? f.width - 1 - k : k);
    v |= static_cast<uint32_t>(b[f.at + k]) << shift;
  }
  return v;
}

// The largest payload of fields (found in the well-formed original) that
// bytes actually holds: a declared size counts only as far as the file goes.
uint64_t LargestPresentPayload(const Bytes& bytes, const std::vector<SizeField>& fields) {
  uint64_t largest = 0;
  for (const SizeField& f : fields) {
    if (IsContainer(f.what)) continue;
    const uint64_t after = bytes.size() - (f.at + f.width);
    largest = std::max<uint64_t>(largest, std::min<uint64_t>(ValueOf(bytes, f), after));
  }
  return largest;
}

// The largest peak of scratch memory over every export on bytes.
uint64_t PeakOverAllExports(const Bytes& bytes) {
  avimemo_fuzz::MemoryFile file(bytes.data(), bytes.size());
  avimemo_fuzz::ScopedMemoryWalk use(file);
  uint64_t peak = 0;
  for (const NamedExport& e : AllExports()) {
    avimemo::ScratchTestReset(0);
    e.call("memory.avi");
    peak = std::max(peak, avimemo::ScratchTestStats().bytesPeak);
    EXPECT_EQ(avimemo::ScratchTestStats().live, 0u) << e.name;
  }
  return peak;
}

TEST(MemoryBound, PeakFollowsThePayloadsPresentWhateverTheSizesDeclare) {
  uint64_t largestPeak = 0;
  for (const SweepMovie& movie : SweepMovies()) {
    SCOPED_TRACE(movie.name);
    const std::vector<SizeField> fields = FindSizeFields(movie.bytes);
    const uint64_t present = LargestPresentPayload(movie.bytes, fields);
    const uint64_t peak = PeakOverAllExports(movie.bytes);
    EXPECT_LE(peak, present + kSlack);
    largestPeak = std::max(largestPeak, peak);
    for (const SizeField& f : fields) {
      for (uint32_t value : {0x7FFFFFFFu, 0xFFFFFFF8u, 0xFFFFFFFEu, 0xFFFFFFFFu,
                             static_cast<uint32_t>(movie.bytes.size() + 1)}) {
        Bytes bytes = movie.bytes;
        PutSizeField(bytes, f, f.width == 2 ? (value & 0xFFFF) : value);
        EXPECT_LE(PeakOverAllExports(bytes), LargestPresentPayload(bytes, fields) + kSlack)
            << f.what << " at " << f.at << " set to " << value;
      }
    }
  }
  // The payloads are read through scratch memory, so the peaks are real.
  EXPECT_GT(largestPeak, 16u);
  avimemo::ScratchTestReset(0);
}

// The classic: a file of a hundred bytes whose chunks each declare close to
// 4 GB.  No call may hold more than the file.
TEST(MemoryBound, ATinyFileDeclaringGigabytesAllocatesNoMoreThanItsSize) {
  using namespace riffkit;
  for (const char* tag : {"ucmt", "mnrt", "sgps", "cmem"}) {
    for (uint32_t declared : {0x7FFFFFF0u, 0xFFFFFFF0u, 0xFFFFFFFEu}) {
      Bytes movie = Avi({SimpleHdrl("2011:05:14 09:30:00\n"),
                         Junk({ChunkSized(tag, declared, Fill(16, 0x41))})});
      EXPECT_LE(PeakOverAllExports(movie), movie.size()) << tag << " declaring " << declared;
    }
  }
  Bytes idit = Avi({Hdrl({Avih(), ChunkSized("IDIT", 0xFFFFFFF0u, Str("2011"))})});
  EXPECT_LE(PeakOverAllExports(idit), idit.size());
  avimemo::ScratchTestReset(0);
}

}  // namespace
}  // namespace avimemo_test
