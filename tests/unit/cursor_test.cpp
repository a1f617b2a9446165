// The cursor: every byte a reader reads or passes over is debited from the
// RIFF body's counter and from every chunk counter entered, at once, with
// 32-bit wrapping and nothing else; a failure debits nothing and closes the
// file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/cursor.h"
#include "fault_file.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using riffkit::Bytes;

constexpr uint32_t kRiffStart = 1000;

struct OpenFile {
  explicit OpenFile(const Bytes& bytes) : tmp(bytes) { EXPECT_NE(0, file.Open(tmp.c_str())); }
  TempFile tmp;
  FaultFile file;
};

TEST(Cursor, EveryStepIsDebitedFromTheBodyAndEveryChunkEntered) {
  OpenFile f(riffkit::Str("LISTsizeINFOabcdefghij"));
  Cursor c(f.file);
  c.SetRiff(kRiffStart);
  uint8_t area[5];
  ASSERT_EQ(ST_OK, c.Read4(area));  // outside any chunk: the body alone
  EXPECT_STREQ("LIST", reinterpret_cast<const char*>(area));
  EXPECT_EQ(kRiffStart - 4, c.Riff());
  EXPECT_EQ(c.Riff(), c.Left());
  {
    Cursor::Chunk list(c, 14);
    ASSERT_EQ(ST_OK, c.Skip(4));
    {
      Cursor::Chunk inner(c, 6);
      ASSERT_EQ(ST_OK, c.Read4(area));
      EXPECT_STREQ("INFO", reinterpret_cast<const char*>(area));
      EXPECT_EQ(2u, inner.Left());
      uint8_t two[3];
      ASSERT_EQ(ST_OK, c.Read(two, 2));
      EXPECT_EQ(0u, inner.Left());
    }
    // The outer chunk lost what the inner one consumed, and no more.
    EXPECT_EQ(14u - 4 - 6, list.Left());
    c.Debit(1);  // a byte consumed by hand counts the same
    EXPECT_EQ(3u, list.Left());
  }
  EXPECT_EQ(kRiffStart - 4 - 4 - 6 - 1, c.Riff());
}

// A size larger than what is left makes the counters wrap to large values
// and the walk goes on: nothing stops them at zero.
TEST(Cursor, CountersWrapWithoutARangeTest) {
  OpenFile f(riffkit::Fill(64, 'x'));
  Cursor c(f.file);
  c.SetRiff(10);
  Cursor::Chunk chunk(c, 3);
  ASSERT_EQ(ST_OK, c.Skip(8));
  EXPECT_EQ(static_cast<uint32_t>(3u - 8u), chunk.Left());
  EXPECT_EQ(2u, c.Riff());
  ASSERT_EQ(ST_OK, c.Skip(4));
  EXPECT_EQ(static_cast<uint32_t>(10u - 12u), c.Riff());
}

TEST(Cursor, AFailedStepDebitsNothingAndClosesTheFile) {
  struct Case {
    const char* name;
    Status (*step)(Cursor&);
  };
  const Case cases[] = {
      {"a field cut short",
       [](Cursor& c) {
         uint8_t area[5];
         return c.Read4(area);
       }},
      {"a read cut short",
       [](Cursor& c) {
         uint8_t buffer[9];
         return c.Read(buffer, 8);
       }},
      {"a payload the file cannot hold",
       [](Cursor& c) {
         ScratchBuffer b;
         return c.ReadPayload(5, b);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OpenFile f(Bytes{'a', 'b', 'c'});
    Cursor c(f.file);
    c.SetRiff(kRiffStart);
    Cursor::Chunk chunk(c, 100);
    EXPECT_EQ(ST_READ_FAILED, k.step(c));
    EXPECT_FALSE(f.file.IsOpen());
    EXPECT_EQ(100u, chunk.Left());
    EXPECT_EQ(kRiffStart, c.Riff());
  }
}

// No buffer of size + 1 bytes exists for a sub-chunk of 0xFFFFFFFF bytes,
// nor does that size raised to even.
TEST(Cursor, ASubChunkSizeOfAllOnesIsRefused) {
  OpenFile f(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'x'});
  Cursor c(f.file);
  uint32_t size = 0;
  EXPECT_EQ(ST_ALLOC_FAILED, c.ReadSubChunkSize(&size));
  EXPECT_FALSE(f.file.IsOpen());
}

TEST(Cursor, APayloadPrefixReadsWhatIsKeptAndPassesOverTheRest) {
  OpenFile f(riffkit::Str("0123456789"));
  Cursor c(f.file);
  c.SetRiff(kRiffStart);
  Cursor::Chunk chunk(c, 20);
  ScratchBuffer buffer;
  ASSERT_EQ(ST_OK, c.ReadPayloadPrefix(10, 4, buffer));
  EXPECT_STREQ("0123", reinterpret_cast<const char*>(buffer.data()));
  EXPECT_EQ(10u, chunk.Left());
  EXPECT_EQ(kRiffStart - 10, c.Riff());
  EXPECT_EQ((std::vector<uint32_t>{4}), f.file.readSizes);
  EXPECT_EQ((std::vector<int64_t>{6}), f.file.seekOffsets);
}

// After a chunk of odd size: a 0x00 byte is the pad byte and is consumed,
// any other byte starts the next tag; no more than what is left is read.
TEST(Cursor, ThePadByteAfterAnOddChunk) {
  struct Case {
    const char* name;
    Bytes bytes;
    uint32_t left;
    uint32_t held;
    const char* tagStart;
    uint32_t debited;
  };
  const Case cases[] = {
      {"a pad byte", {0, 'I', 'S', 'F'}, 100, 3, "ISF", 1},
      {"no pad byte", {'I', 'S', 'F', 'T'}, 100, 4, "ISFT", 0},
      {"two bytes left, the first a pad byte", {0, 'x', 'y', 'z'}, 2, 1, "x", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OpenFile f(k.bytes);
    Cursor c(f.file);
    c.SetRiff(kRiffStart);
    Cursor::Chunk chunk(c, k.left);
    uint8_t area[5];
    uint32_t held = 0;
    ASSERT_EQ(ST_OK, c.ReadPastPadByte(area, &held));
    EXPECT_EQ(k.held, held);
    EXPECT_EQ(std::string(k.tagStart), std::string(reinterpret_cast<char*>(area), held));
    EXPECT_EQ(k.left - k.debited, chunk.Left());
    EXPECT_EQ(kRiffStart - k.debited, c.Riff());
  }
}

}  // namespace
}  // namespace avimemo_test
