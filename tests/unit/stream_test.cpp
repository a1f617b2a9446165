// The byte primitives every reader stands on: ReadExact, SkipBytes and the
// payload check made before any allocation.  They know no counter; the
// cursor that debits what they consume is tested in cursor_test.cpp.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/stream.h"
#include "fault_file.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using riffkit::Bytes;

constexpr uint8_t kSentinel = 0xAA;

// The contents run 0 to 9 and start over, so a byte delivered from the wrong offset shows up in a
// comparison unless it is off by a multiple of ten.
Bytes Digits(size_t n) {
  Bytes b;
  for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>('0' + i % 10));
  return b;
}

// A FaultFile open on the given contents, the temporary file alive with it.
struct OpenFile {
  explicit OpenFile(const Bytes& bytes) : tmp(bytes) {
    EXPECT_NE(0, file.Open(tmp.c_str()));
  }
  // Declared before the FaultFile, so it exists when the constructor body opens the path and is
  // destroyed only after the FaultFile is gone.
  TempFile tmp;
  FaultFile file;
};

TEST(ReadExact, DeliversTheBytesFollowedByOneNul) {
  struct Case {
    const char* name;
    size_t fileSize;
    uint32_t n;
  };
  const Case cases[] = {
      {"nothing asked", 8, 0},
      {"one byte", 8, 1},
      {"the whole file", 8, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes contents = Digits(c.fileSize);
    OpenFile f(contents);
    // Two bytes more than asked: one for the NUL and one guard. With n = 8 the NUL belongs at
    // index 8, and index 9 must still hold 0xAA.
    std::vector<uint8_t> buffer(c.n + 2, kSentinel);

    EXPECT_EQ(ST_OK, ReadExact(f.file, buffer.data(), c.n));

    EXPECT_EQ(0, std::memcmp(buffer.data(), contents.data(), c.n));
    EXPECT_EQ(0, buffer[c.n]) << "one NUL after the bytes read";
    EXPECT_EQ(kSentinel, buffer[c.n + 1]) << "nothing beyond n + 1 bytes is touched";
    EXPECT_EQ(c.n, f.file.GetPosition());
    EXPECT_TRUE(f.file.IsOpen());
  }
}

TEST(ReadExact, AShortReadClosesTheFile) {
  struct Case {
    const char* name;
    size_t fileSize;
    uint32_t shortAt;  // FaultFile read number that comes up short, 0 none
    uint32_t n;
  };
  // The first two cases run out of real bytes. The third has 16 for the 10 asked, so only the
  // injected short read can make it fail.
  const Case cases[] = {
      {"file ends inside the payload", 3, 0, 4},
      {"empty file", 0, 0, 1},
      {"read delivers half", 16, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile f(Digits(c.fileSize));
    if (c.shortAt != 0) f.file.ShortReadAt(c.shortAt);
    std::vector<uint8_t> buffer(c.n + 1);

    EXPECT_EQ(ST_READ_FAILED, ReadExact(f.file, buffer.data(), c.n));

    EXPECT_FALSE(f.file.IsOpen());
    EXPECT_EQ(1u, f.file.closeCalls);
  }
}

TEST(ReadExact, ACountWhoseBufferCannotExistIsRefusedWithoutTouchingTheBuffer) {
  OpenFile f(Digits(8));
  uint8_t buffer[2] = {kSentinel, kSentinel};
  // With this count n + 1 wraps to 0 in 32 bits. The buffer has two bytes, so the refusal has to
  // come before any byte is delivered, and the file is closed as after a short read.
  EXPECT_EQ(ST_READ_FAILED, ReadExact(f.file, buffer, 0xFFFFFFFFu));
  EXPECT_EQ(kSentinel, buffer[0]);
  EXPECT_FALSE(f.file.IsOpen());
}

TEST(SkipBytes, PassesOverWithOneForwardSeek) {
  struct Case {
    uint32_t n;
    uint32_t seeks;
  };
  // Counts with the top bit set must move forward, not be sign-extended.
  const Case cases[] = {{0, 0}, {1, 1}, {5, 1}, {0x80000000u, 1}, {0xFFFFFFFFu, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    OpenFile f(Digits(8));

    EXPECT_EQ(ST_OK, SkipBytes(f.file, c.n));

    ASSERT_EQ(c.seeks, f.file.seekCalls);
    if (c.seeks != 0) {
      EXPECT_EQ(static_cast<int64_t>(c.n), f.file.seekOffsets[0]);
    }
    // The last two counts land far beyond the 8 bytes of the file and still succeed: a skip past
    // the end is not reported by SkipBytes itself.
    EXPECT_EQ(static_cast<uint64_t>(c.n), f.file.GetPosition());
    EXPECT_TRUE(f.file.IsOpen());
  }
}

TEST(SkipBytes, AFailingSeekClosesTheFileAndThrowsNothing) {
  OpenFile f(Digits(8));
  f.file.ThrowOnSeekAt(1);
  // Starts as success, so the status check below fails too if the call throws before it can
  // assign.
  Status st = ST_OK;

  EXPECT_NO_THROW(st = SkipBytes(f.file, 4));

  EXPECT_EQ(ST_READ_FAILED, st);
  EXPECT_FALSE(f.file.IsOpen());
  EXPECT_EQ(1u, f.file.closeCalls);
}

TEST(CheckPayload, RefusesWhatTheFileCannotHoldAndClosesIt) {
  struct Case {
    const char* name;
    uint32_t n;
    Status expected;
  };
  // The file holds 20 bytes and stands at 8: 12 are left.
  const Case cases[] = {
      {"nothing", 0, ST_OK},
      {"exactly what is left", 12, ST_OK},
      {"one byte more than is left", 13, ST_READ_FAILED},
      {"far more than is left", 0x7FFFFFFFu, ST_READ_FAILED},
      {"a size whose n + 1 wraps", 0xFFFFFFFFu, ST_ALLOC_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenFile f(Digits(20));
    // Nine bytes for a read of eight, because ReadExact puts a NUL after them.
    uint8_t skip[9];
    ASSERT_EQ(ST_OK, ReadExact(f.file, skip, 8));

    EXPECT_EQ(c.expected, CheckPayload(f.file, c.n));
    EXPECT_EQ(c.expected == ST_OK, f.file.IsOpen());
    // The one read counted here is the ReadExact that moved the file to position 8.
    EXPECT_EQ(1u, f.file.readCalls) << "the check reads nothing";
  }
}

}  // namespace
}  // namespace avimemo_test
