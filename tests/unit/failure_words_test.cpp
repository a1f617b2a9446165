// What the reading says is wrong with a movie it read all the same, and why
// it could not read one: from what the check walk met, without files.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "api/avimemo.h"
#include "reading/failure_words.h"

namespace avimemo {
namespace {

// How a check walk over a file of length bytes ended, whose RIFF size makes
// the body end at bodyEnd.
struct Trace {
  uint64_t length;
  // Counted from the start of the file, so it is the RIFF size plus the 8 bytes of tag and size
  // field. It needs 64 bits: a size of 0xFFFFFFFF puts it at 4294967303.
  uint64_t bodyEnd;
  // True when the walk stopped on a chunk boundary. It alone separates the two 600/1000 rows
  // below, and the two 600/400 rows.
  bool endedBetween;
};

TEST(CheckWalkWarning, SaysWhereTheFileEndsAndHowTheRiffSizeDisagrees) {
  struct Case {
    const char* name;
    int32_t status;
    Trace trace;
    std::string warning;
  };
  // For a failed read, length against bodyEnd picks the sentence: a body end past the file is a
  // cut, one before it a RIFF size that is too small. The last two rows have 600 for both, so
  // there the status alone decides.
  const Case cases[] = {
      {"whole", AVIMEMO_ST_OK, Trace{600, 600, false}, ""},
      {"cut inside a chunk", AVIMEMO_ST_READ_FAILED, Trace{600, 1000, false},
       "file ends inside a chunk at byte 600 (cut short?)"},
      {"cut between chunks", AVIMEMO_ST_READ_FAILED, Trace{600, 1000, true},
       "file ends at byte 600, before the end its RIFF size gives at byte 1000 (cut short?)"},
      {"RIFF size agrees, a chunk runs past the end", AVIMEMO_ST_READ_FAILED,
       Trace{600, 600, true}, "file ends inside a chunk at byte 600 (cut short?)"},
      {"RIFF size too small", AVIMEMO_ST_READ_FAILED, Trace{600, 400, true},
       "RIFF size ends inside a chunk at byte 400; read on to the end of the file at byte 600"},
      {"RIFF size too small and cut", AVIMEMO_ST_READ_FAILED, Trace{600, 400, false},
       "RIFF size ends inside a chunk at byte 400, and the file ends inside one at byte 600 "
       "(cut short?)"},
      {"RIFF size not set", AVIMEMO_ST_READ_FAILED, Trace{600, 8 + 0xFFFFFFFFull, false},
       "RIFF size not set (0xFFFFFFFF: written as a stream?); read to the end of the file at "
       "byte 600"},
      {"memo item", AVIMEMO_ST_BAD_SIZE, Trace{600, 600, false},
       "a memo item declares more bytes than it holds"},
      {"size that cannot be had", AVIMEMO_ST_ALLOC_FAILED, Trace{600, 600, false},
       "a chunk declares a size that cannot be read, or the memo root is refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the 8 that bodyEnd includes: 600 gives 592, and 8 + 0xFFFFFFFF comes back as exactly
    // 0xFFFFFFFF, the value reported as not set.
    const uint32_t riffSize = static_cast<uint32_t>(c.trace.bodyEnd - 8);
    EXPECT_EQ(c.warning,
              CheckWalkWarning(c.status, riffSize, c.trace.length, c.trace.endedBetween));
  }
}

TEST(LaterPartsWarning, WholeRiffChunksAfterTheFirstBodyAreNoDamage) {
  const std::string body(20, 'b');  // the first RIFF body ends at byte 20
  // The explicit 12 keeps the zero bytes of the size field, which would otherwise end the string.
  // Size 6 covers "AVIX" and "xy", so a part takes 14 bytes.
  const std::string part = std::string("RIFF\x06\0\0\0AVIX", 12) + "xy";
  struct Case {
    const char* name;
    std::string after;
    // Whether the first body is told to have an odd size, so that a pad byte may precede the next
    // part; the 20 bytes of body stay the same either way.
    bool odd;
    std::string warning;
  };
  // Offsets count from the file's start: the second part begins at 20 + 14 = 34, so 9 bytes of it
  // end at 43 and a bare "RIFF" at 38.
  const Case cases[] = {
      {"nothing", "", false, ""},
      {"two parts", part + part, false, ""},
      {"a pad byte first", std::string(1, '\0') + part, true, ""},
      {"no pad byte after an odd size", part, true, ""},
      {"the last part cut", part + part.substr(0, 9), false,
       "file ends inside a chunk at byte 43 (cut short?)"},
      {"a part's head cut", part + "RIFF", false,
       "bytes after the RIFF chunks, from byte 34 to the end at byte 38, were not read"},
      {"bytes that are no part", "idx1 and the rest", false,
       "bytes after the RIFF body, from byte 20 to the end at byte 37, were not read (RIFF size "
       "too small?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = body + c.after;
    auto read = [&file](uint64_t at, uint8_t* out, uint32_t n) -> uint32_t {
      // Must come before the subtraction below, which is unsigned and would wrap for a position
      // past the end.
      if (at >= file.size()) return 0;
      // Delivers what is left when less than n remains, so a cut shows as a short count: 12 bytes
      // asked at 34 of 43 give 9.
      const size_t got = std::min<size_t>(n, file.size() - at);
      std::memcpy(out, file.data() + at, got);
      return static_cast<uint32_t>(got);
    };
    EXPECT_EQ(c.warning, LaterPartsWarning(body.size(), c.odd, [&file] { return file.size(); }, read));
  }
}

TEST(HeaderProblem, OnlyAFileWithTheRiffAviHeaderIsRead) {
  struct Case {
    std::string read;  // what the reading read of the first 12 bytes
    // Empty when the header is accepted.
    std::string reason;
  };
  // A wrong tag outweighs a short read: "RIFX" is refused as no AVI movie with only four bytes,
  // while "RIF" is merely too short. The size field does not matter, as zeros and 0xFF bytes both
  // pass.
  const Case cases[] = {
      {std::string("RIFF\0\0\0\0AVI ", 12), ""},
      {std::string("RIFF\xff\xff\xff\xff" "AVI ", 12), ""},
      {"", "not an AVI movie (too short)"},
      {"RIF", "not an AVI movie (too short)"},
      {std::string("RIFF\0\0\0\0AV", 10), "not an AVI movie (too short)"},
      {"RIFX", "not an AVI movie"},
      {std::string("RIFF\0\0\0\0WAVE", 12), "not an AVI movie"},
      {"hell", "not an AVI movie"},
  };
  for (const Case& c : cases) {
    // Prints the zero and 0xFF bytes in escaped form, so a failing row can be recognised.
    SCOPED_TRACE(testing::PrintToString(c.read));
    EXPECT_EQ(c.reason, HeaderProblem(reinterpret_cast<const uint8_t*>(c.read.data()),
                                      static_cast<uint32_t>(c.read.size())));
  }
}

#if !defined(_WIN32)
TEST(OpenFailure, NamesWhatStoodInTheWay) {
  struct Case {
    PathKind kind;
    int error;
    std::string reason;
  };
  // For a plain file the errno chooses the words, with "cannot be opened" for EIO; for a pipe,
  // socket or folder the kind does.
  const Case cases[] = {
      {PathKind::kFile, ENOENT, "no such file"},
      {PathKind::kFile, EACCES, "permission denied"},
      {PathKind::kFile, EMFILE, "too many open files"},
      {PathKind::kFile, ENFILE, "too many open files"},
      {PathKind::kFile, EIO, "cannot be opened"},
      {PathKind::kPipe, ENXIO, "is a pipe, not a file"},
      {PathKind::kSocket, ENXIO, "is a socket, not a file"},
      // A path that is gone or a folder by the look after the open says so.
      {PathKind::kMissing, ENOENT, "no such file"},
      {PathKind::kMissing, EACCES, "permission denied"},
      {PathKind::kFolder, EISDIR, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    PathFacts facts;
    facts.kind = c.kind;
    // Only a missing path carries an error from the look itself; for the other kinds the open's
    // errno is the only one passed.
    facts.error = c.kind == PathKind::kMissing ? c.error : 0;
    EXPECT_EQ(c.reason, OpenFailure(facts, c.error));
  }
}
#endif

}  // namespace
}  // namespace avimemo
