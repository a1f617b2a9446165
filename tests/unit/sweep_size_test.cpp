// Every size and count field of every movie forced in turn to the values
// that make parsers wrap, overflow or allocate: no fault, only documented
// results, nothing written outside the host buffers, the same result on
// every run.
#include <gtest/gtest.h>

#include <set>

#include "sweep_exports.h"

namespace avimemo_test {
namespace {

std::vector<uint32_t> HostileValues(const SizeField& f, size_t fileSize) {
  const uint32_t past = static_cast<uint32_t>(fileSize + 1);
  if (f.width == 4) return {0, 1, 0x7FFFFFFF, 0xFFFFFFF8, 0xFFFFFFFF, past};
  return {0, 1, 0x7FFF, 0xFFF8, 0xFFFF, past > 0xFFFF ? 0xFFFFu : past};
}

TEST(SizeSweep, EveryHostileSizeInEveryFieldKeepsThePromises) {
  for (const SweepMovie& movie : SweepMovies()) {
    SCOPED_TRACE(movie.name);
    for (const SizeField& field : FindSizeFields(movie.bytes)) {
      for (uint32_t value : HostileValues(field, movie.bytes.size())) {
        riffkit::Bytes bytes = movie.bytes;
        PutSizeField(bytes, field, value);
        ASSERT_EQ(CheckAllExports(bytes), "")
            << field.what << " at " << field.at << " set to " << value;
      }
    }
  }
}

// The sweep is only as good as the fields it finds: every kind of size the
// fixtures hold must be among them.
TEST(SizeSweep, FindsEveryKindOfSizeField) {
  std::set<std::string> kinds;
  for (const SweepMovie& movie : SweepMovies())
    for (const SizeField& f : FindSizeFields(movie.bytes)) kinds.insert(f.what);
  for (const char* kind :
       {"RIFF size", "hdrl/avih size", "hdrl/IDIT size", "INFO/IART size", "JUNK size",
        "JUNK/ucmt size", "JUNK/mnrt size", "JUNK/sgps size", "GPS entry count", "JUNK/egps size",
        "JUNK/zdc2 size", "JUNK/cmem size", "root segment length", "root header length",
        "item count", "text 1 length", "text 2 length", "passed-over length", "table length",
        "item 1 segment length", "item 1 data size", "idx1 size"})
    EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

}  // namespace
}  // namespace avimemo_test
