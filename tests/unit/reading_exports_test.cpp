// The one reading of a movie against the exports, value for value: on every
// movie the suites know, every cut of the sweeps' movies, bytes changed at
// random, and the movies on which the tool's earlier reading and the
// exports disagreed.  And what the reading costs: its reads of the movie.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "memory_file.h"
#include "reading/memory_source.h"
#include "reading/movie_reading.h"
#include "reading/stream_source.h"
#include "reading_check.h"
#include "riffkit.h"
#include "sweep_exports.h"
#include "temp_file.h"
#include "test_seams.h"

namespace avimemo_test {
namespace {

using namespace riffkit;
namespace fs = std::filesystem;

// The reading of bytes, and what the exports give on the same bytes, which
// they read from memory through the walk-file hook.
std::string Differences(const Bytes& movie, avimemo::MovieReader& reader) {
  avimemo::MemorySource source(movie.data(), movie.size());
  avimemo::MovieReading reading;
  reader.Read(source, "memory.avi", reading);
  avimemo_fuzz::MemoryFile file(movie.data(), movie.size());
  avimemo_fuzz::ScopedMemoryWalk walk(file);
  return CompareWithExports("memory.avi", reading);
}

std::vector<NamedFixture> EveryMovie() {
  const fs::path root(AVIMEMO_SOURCE_DIR);
  std::vector<NamedFixture> all = AllFixtures();
  const Bytes ffmpeg = ReadFile((root / "tests/fixtures/ffmpeg/artist_host_test.avi").string());
  for (std::vector<NamedFixture>& more :
       std::vector<std::vector<NamedFixture>>{ToolFixtures(), HostFixtures(ffmpeg)})
    for (NamedFixture& f : more) all.push_back(std::move(f));
  all.push_back({"memo_past_its_junk", MemoPastItsJunk()});
  for (const char* dir : {"samples", "tests/fixtures", "fuzz/regress"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root / dir)) {
      if (e.is_regular_file() && e.path().extension() == ".avi")
        all.push_back({fs::relative(e.path(), root).string(), ReadFile(e.path().string())});
    }
  }
  return all;
}

TEST(ReadingAgainstTheExports, EveryMovieTheSuitesKnow) {
  avimemo::MovieReader reader;
  const std::vector<NamedFixture> movies = EveryMovie();
  ASSERT_GT(movies.size(), 200u);
  for (const NamedFixture& m : movies) EXPECT_EQ(Differences(m.bytes, reader), "") << m.name;
}

TEST(ReadingAgainstTheExports, EveryCutAndChangedBytes) {
  avimemo::MovieReader reader;
  std::mt19937 random(7);
  for (const SweepMovie& movie : SweepMovies()) {
    SCOPED_TRACE(movie.name);
    for (size_t cut = 0; cut <= movie.bytes.size(); ++cut)
      ASSERT_EQ(Differences(Cut(movie.bytes, cut), reader), "") << "cut at " << cut;
    for (int round = 0; round < 200; ++round) {
      Bytes changed = movie.bytes;
      for (int k = 0; k < 4; ++k) changed[random() % changed.size()] = static_cast<uint8_t>(random());
      ASSERT_EQ(Differences(changed, reader), "") << "round " << round;
    }
  }
}

// Where the tool read on its own and the exports read otherwise, the
// reading gives what the exports give.
TEST(ReadingAgainstTheExports, WhereTheToolsEarlierReadingDisagreed) {
  // A memo that runs past its JUNK over the INFO list after it: the check
  // walk followed the memo and failed before the list, and its artist was
  // none; the walk of GetAVIMemoFileInfo leaves the JUNK at its maker note.
  const Bytes pastJunk = MemoPastItsJunk();
  const Bytes segments(pastJunk.begin() + Find(pastJunk, "cmem") + 8,
                       pastJunk.begin() + Find(pastJunk, "zdc2"));
  const Bytes info = Info({Text("IART", "Ada c")});
  const Bytes note = MakerNote("lens");
  const Bytes memo = Cat({Str("cmem"), LE32(static_cast<uint32_t>(segments.size() + info.size())),
                          segments});
  Bytes behind = Avi({Junk({note, memo}), info});
  // Two comments, the second ending in bytes that look like a fill.
  Bytes twoComments = Movie({UserComment(kAscii, "ABC"),
                             UserComment(kAscii, std::string("XYZ\xFF\xFF", 5))});
  // An artist with a NUL inside.
  Bytes nul = Avi({Info({Text("IART", std::string("Ada\0Lindqvist", 13))})});
  avimemo::MovieReader reader;
  for (const Bytes* movie : {&behind, &twoComments, &nul})
    EXPECT_EQ(Differences(*movie, reader), "");

  avimemo::MovieReading r;
  avimemo::MemorySource a(twoComments.data(), twoComments.size());
  reader.Read(a, "two.avi", r);
  EXPECT_EQ(r.comment, "ABC");
  avimemo::MemorySource b(nul.data(), nul.size());
  reader.Read(b, "nul.avi", r);
  EXPECT_EQ(r.artist, "Ada");
  avimemo::MemorySource c(behind.data(), behind.size());
  reader.Read(c, "behind.avi", r);
  EXPECT_EQ(r.exports.shooting.status, avimemo::ST_OK);
  EXPECT_EQ(r.artist, "Ada c");
  EXPECT_NE(r.warning, "");
}

// The movie is read through its buffer: one read of its first 64 KiB, and a
// block where the walk reaches beyond it; the same for every movie.
TEST(ReadingAgainstTheExports, ReadsTheFrontAndWhatFollowsTheFrames) {
  avimemo::MovieReader reader;
  avimemo::MovieReading r;
  TempFile small(Movie({UserComment(kAscii, "small")}));
  reader.Read(small.path(), r);
  EXPECT_EQ(reader.LastReads(), 1u);
  EXPECT_EQ(r.comment, "small");
  // Frames of 200 KiB between the camera's data and the index.
  Bytes large = Avi({SimpleHdrl("2011:05:14 09:30:00\n"), Junk({UserComment(kAscii, "large")}),
                     MoviAndIndex({Fill(200 * 1024, 0x40)})});
  TempFile file(large);
  reader.Read(file.path(), r);
  EXPECT_EQ(reader.LastReads(), 2u);
  EXPECT_EQ(r.comment, "large");
  EXPECT_EQ(r.warning, "");
}

}  // namespace
}  // namespace avimemo_test

namespace avimemo_test {
namespace {

// Memory refused to any scratch allocation of the reading gives up the
// reading (std::bad_alloc, for the caller to report or read again), never
// a movie read with values missing.
TEST(ReadingAgainstTheExports, MemoryRefusedGivesTheReadingUp) {
  const Bytes movie = FixtureNamed("everything").bytes;
  avimemo::MovieReader reader;
  avimemo::MemorySource source(movie.data(), movie.size());
  avimemo::MovieReading whole;
  reader.Read(source, "m.avi", whole);
  int refused = 0;
  for (uint64_t k = 1;; ++k) {
    avimemo::ScratchTestReset(k);
    avimemo::MovieReading r;
    bool gaveUp = false;
    try {
      reader.Read(source, "m.avi", r);
    } catch (const std::bad_alloc&) {
      gaveUp = true;
    }
    avimemo::ScratchTestReset(0);
    if (!gaveUp) {
      // Allocation k was never made: every allocation has been refused once.
      EXPECT_EQ(r.comment, whole.comment);
      EXPECT_EQ(r.memo.items.size(), whole.memo.items.size());
      break;
    }
    ++refused;
  }
  EXPECT_GT(refused, 3);
}

}  // namespace
}  // namespace avimemo_test

namespace avimemo_test {
namespace {

// From a stream that cannot seek, a whole movie reads as from its file:
// what the walk passes over is read and dropped, in bounded memory.
TEST(ReadingAgainstTheExports, AStreamReadsAsTheFile) {
  const Bytes large = Avi({SimpleHdrl("2011:05:14 09:30:00\n"), Info({Text("IART", "Ada")}),
                           Junk({UserComment(kAscii, "from a stream")}),
                           MoviAndIndex({Fill(200 * 1024, 0x40), Fill(300 * 1024, 0x41)})});
  for (const Bytes& movie : {FixtureNamed("everything").bytes, large}) {
    TempFile file(movie);
    avimemo::MovieReader reader;
    avimemo::MovieReading byPath, byStream;
    reader.Read(file.path(), byPath);
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    avimemo::StreamSource source(stream);
    reader.Read(source, file.path(), byStream);
    std::fclose(stream);
    EXPECT_EQ(byStream.warning, byPath.warning);
    EXPECT_EQ(byStream.comment, byPath.comment);
    EXPECT_EQ(byStream.artist, byPath.artist);
    EXPECT_EQ(byStream.dateText, byPath.dateText);
    EXPECT_EQ(byStream.memo.items.size(), byPath.memo.items.size());
    EXPECT_EQ(byStream.facts.hasIndex, byPath.facts.hasIndex);
    EXPECT_EQ(byStream.facts.videoIndex.chunks, byPath.facts.videoIndex.chunks);
  }
}

}  // namespace
}  // namespace avimemo_test

namespace avimemo_test {
namespace {

// A movie whose last part was never written (a file made to its length
// beforehand) holds zeros where its next chunk's header should be; zeros in
// a payload (silent audio, a writer's JUNK padding) are no damage.
TEST(ReadingAgainstTheExports, ZerosWhereAChunkShouldBeginAreDamage) {
  const Bytes whole = Avi({SimpleHdrl("2011:05:14 09:30:00\n"), Junk({Fill(64)}),
                           MoviAndIndex({Fill(4000, 0), Fill(4000, 0x40)})});
  Bytes tail = whole;
  const size_t from = Find(tail, "idx1");
  std::fill(tail.begin() + static_cast<std::ptrdiff_t>(from), tail.end(), 0);
  avimemo::MovieReader reader;
  avimemo::MovieReading r;
  avimemo::MemorySource a(whole.data(), whole.size());
  reader.Read(a, "whole.avi", r);
  EXPECT_EQ(r.warning, "");
  avimemo::MemorySource b(tail.data(), tail.size());
  reader.Read(b, "tail.avi", r);
  EXPECT_EQ(r.warning, "zeros from byte " + std::to_string(from) + " where a chunk should begin, of " +
                           std::to_string(tail.size()) + " bytes (made beforehand and never finished?)");
}

}  // namespace
}  // namespace avimemo_test

namespace avimemo_test {
namespace {

// Where GetAVIMemoFileInfo's walk reads no artist or date, the tool shows
// what the movie holds elsewhere: an IART in a later INFO list or in one
// inside "hdrl", an IDIT at the top level.  The export keeps its reading.
TEST(ReadingAgainstTheExports, ArtistAndDateFromElsewhere) {
  struct Case {
    const char* name;
    Bytes movie;
    std::string artist, date;
  };
  const Bytes bare = Hdrl({Avih(), VideoStreamList(32, 24, 1, 10)});
  const Case cases[] = {
      {"a second INFO list", Avi({bare, Info({Text("ISFT", "x")}), Info({Text("IART", "Ada 2")})}),
       "Ada 2", ""},
      {"INFO inside hdrl",
       Avi({Hdrl({Avih(), VideoStreamList(32, 24, 1, 10), Info({Text("IART", "Ada h")})})}),
       "Ada h", ""},
      {"IDIT at the top level", Avi({bare, Text("IDIT", "2001/ 1/27  1:42PM")}), "",
       "2001/ 1/27  1:42PM"},
      // The export's own list declares an artist longer than the list: no
      // artist there, and none elsewhere.
      {"the first list's artist runs past it",
       Avi({bare, Chunk("LIST", Cat({Str("INFO"), ChunkSized("IART", 1000, Str("short"))}))}), "",
       ""},
  };
  avimemo::MovieReader reader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Differences(c.movie, reader), "");
    avimemo::MemorySource source(c.movie.data(), c.movie.size());
    avimemo::MovieReading r;
    reader.Read(source, "m.avi", r);
    EXPECT_EQ(r.artist, c.artist);
    EXPECT_EQ(r.dateText, c.date);
    EXPECT_EQ(std::string(r.shooting.artist, strnlen(r.shooting.artist, 14)), "");
  }
}

}  // namespace
}  // namespace avimemo_test
