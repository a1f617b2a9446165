// The scratch memory a call holds at its peak is bounded by the largest
// payload the file actually holds plus a small constant, whatever sizes the
// file declares: a declared size never turns into an allocation by itself.
// And it is bounded by what the call returns plus a small constant, however
// large the payloads that the file does hold: a reader reads the part of a
// text that it copies, and of the GPS and memo chunks what their directory
// and segments reach.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "memory_file.h"
#include "avimemo.h"
#include "fault_file.h"
#include "fixtures.h"
#include "sparse_movies.h"
#include "sweep_exports.h"
#include "temp_file.h"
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

// What one export call on a sparse movie cost: the scratch memory held at
// its peak and the bytes read.
struct Cost {
  uint64_t peak = 0;
  uint64_t bytesRead = 0;
};

template <typename Call>
Cost Measure(Call call) {
  FaultFile file;
  avimemo::ScratchTestReset(0);
  {
    ScopedWalkFile use(file);
    call();
  }
  EXPECT_EQ(avimemo::ScratchTestStats().live, 0u);
  return {avimemo::ScratchTestStats().bytesPeak, file.bytesRead};
}

// The most scratch memory a call on the movie may hold: what the reader of
// the large chunk keeps of it.
uint64_t Bound(SparseReader reader) {
  switch (reader) {
    case SparseReader::kComment: return 8 + AVIMEMO_COMMENT_CAP + 1;  // prefix, text, NUL
    case SparseReader::kGps: return 4096 + 1;  // the first bytes of the payload
    case SparseReader::kMemo: return 65536 + 1;  // one item's data block, at most a segment
    default: return 256 + 1;  // the text of the maker note, the date, the artist
  }
}

class SparseMovies : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    for (const SparseMovie& m : avimemo_test::SparseMovies()) WriteSparseMovie(PathOf(m), m);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static std::string PathOf(const SparseMovie& m) { return dir_->path() + "/" + m.name + ".avi"; }
  static TempDir* dir_;
};
TempDir* SparseMovies::dir_ = nullptr;

TEST_F(SparseMovies, EveryCallHoldsAndReadsWhatItReturnsWhateverTheMovieDeclares) {
  const std::vector<SparseMovie> movies = avimemo_test::SparseMovies();
  ASSERT_EQ(movies.size(), 12u);
  for (const SparseMovie& m : movies) {
    SCOPED_TRACE(m.name + " declaring " + std::to_string(m.declared));
    const std::string path = PathOf(m);
    ASSERT_EQ(std::filesystem::file_size(path), m.length);
    ASSERT_GE(m.length, m.declared);
    const uint64_t bound = Bound(m.reader) + kSlack;
    // Headers and the few small payloads beside the large one.
    const uint64_t mostRead = Bound(m.reader) + 1024;

    int16_t code = -1;
    char text[AVIMEMO_COMMENT_CAP] = {};
    Cost cost = Measure([&] { GetAVIMemoFile(path.c_str(), &code, text); });
    EXPECT_LE(cost.peak, bound);
    EXPECT_LE(cost.bytesRead, mostRead);
    if (m.reader == SparseReader::kComment) {
      EXPECT_EQ(code, AVIMEMO_CC_ASCII);
      for (int i = 0; i < AVIMEMO_COMMENT_CAP; ++i)
        ASSERT_EQ(text[i], static_cast<char>('A' + i % 26)) << "byte " << i;
    }

    ShootingInfo info = {};
    int32_t st = -1;
    cost = Measure([&] { st = GetAVIMemoFileInfo(path.c_str(), &info); });
    EXPECT_LE(cost.peak, bound);
    EXPECT_LE(cost.bytesRead, mostRead);
    if (m.reader != SparseReader::kComment && m.reader != SparseReader::kMemo) {
      EXPECT_EQ(st, AVIMEMO_ST_OK);
      EXPECT_EQ(info.year, 2011);
      EXPECT_EQ(info.second, 0);
      EXPECT_EQ(std::string(info.artist, strnlen(info.artist, sizeof info.artist)),
                std::string(kSparseArtist));
      if (m.reader == SparseReader::kGps) {
        EXPECT_EQ(info.latitudeRef[0], 'N');
        EXPECT_EQ(info.latitude[4], 3120u);
        EXPECT_EQ(info.longitudeRef[0], 'E');
        EXPECT_EQ(info.longitude[4], 4350u);
      }
    }

    uint16_t count = 0, length1 = 0, length2 = 0;
    int16_t rootCode = -1;
    std::vector<char> text1(AVIMEMO_MEMO_TEXT_CAP), text2(AVIMEMO_MEMO_TEXT_CAP);
    std::vector<MemoItemEntry> entries(AVIMEMO_MAX_ITEM_ENTRIES);
    cost = Measure([&] {
      GetAVIZMetaRootFile(path.c_str(), &count, &rootCode, &length1, text1.data(), &length2,
                          text2.data(), entries.data());
    });
    EXPECT_LE(cost.peak, bound);
    EXPECT_LE(cost.bytesRead, mostRead);

    uint16_t first = 1, fields = 0;
    std::vector<char> block(70000);
    uint32_t length = static_cast<uint32_t>(block.size());
    std::vector<uint32_t> offsets(AVIMEMO_MAX_FIELD_OFFSETS);
    cost = Measure([&] {
      GetAVIZMetaRootFileBC(path.c_str(), &first, &fields, block.data(), &length,
                            offsets.data());
    });
    EXPECT_LE(cost.peak, bound);
    // Each walk of the chain reads its own item.
    EXPECT_LE(cost.bytesRead, 2 * mostRead);

    if (m.reader == SparseReader::kMemo) {
      EXPECT_EQ(count, 2);
      EXPECT_EQ(rootCode, AVIMEMO_CC_ASCII);
      EXPECT_EQ(length1, AVIMEMO_MEMO_TEXT_CAP);
      EXPECT_EQ(std::string(text1.data(), 16), "Survey point 7 x");
      EXPECT_EQ(text1.back(), 'x');
      EXPECT_EQ(length2, AVIMEMO_MEMO_TEXT_CAP);
      EXPECT_EQ(std::string(text2.data(), 19), "Tide low, wind NE y");
      EXPECT_EQ(entries[1].primary, -1);
      EXPECT_EQ(entries[1].secondary, 255);
      EXPECT_EQ(fields, 3);
      ASSERT_EQ(length, 14u + 64901 + 7);
      EXPECT_EQ(std::string(block.data(), 14), std::string("4901234510001\0", 14));
      EXPECT_EQ(std::string(block.data() + 14 + 64901, 7), std::string("second\0", 7));
      EXPECT_EQ(offsets[2], 0u);
    }
  }
  avimemo::ScratchTestReset(0);
}

}  // namespace
}  // namespace avimemo_test
