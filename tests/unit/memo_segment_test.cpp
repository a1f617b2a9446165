// The 20-byte header that opens every memo segment, as the item reader uses
// it: where the body starts (H), how far the segment reaches (L) and which
// item continues the chain (bytes 16 and 17).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/request.h"
#include "core/status.h"
#include "fault_file.h"
#include "memo/memo_item.h"
#include "riffkit.h"
#include "segment_file.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using namespace riffkit;

// Checks how ReadMemoItem uses the segment header, by varying H, L and the next-item bytes around
// small bodies. ItemHost supplies the target for runs that store an item; the other test passes a
// null target and checks which bytes are read, sought over and counted. SegmentFile holds the
// counters for the memo payload and the RIFF body, the latter starting this many bytes above the
// segment's size.
constexpr uint32_t kRiffSlack = 1000;


// The target points at this object's own buffer and offsets, so a copy would still have its
// results written to the original.
struct ItemHost {
  uint8_t buffer[32];
  uint32_t offsets[4] = {0, 0, 0, 0};
  MemoItemTarget target{};
  ChunkRequest request{};

  ItemHost() {
    std::memset(buffer, 0xEE, sizeof buffer);
    target.itemNumber = 1;
    target.fieldCount = 0x7777;
    target.buffer = buffer;
    // Goes in as the buffer's capacity, 32, and comes back as the number of bytes stored, 3 for
    // "abc".
    target.length = sizeof buffer;
    target.offsets = offsets;
    target.nextItem = 0x5555;
    target.offsetCapacity = 4;
    request = ChunkRequest{REQ_MEMO_ITEM, &target};
  }
};

TEST(MemoSegmentHeader, HeaderLengthPlacesTheBodyAndNextItemIsBigEndian) {
  struct Case {
    const char* name;
    uint16_t headerLength;  // H
    size_t extension;       // H + 10 - 20 when positive
    uint8_t next[2];        // bytes 16 and 17
    uint16_t nextItem;
  };
  // The body starts at H + 10 but not before byte 20: H 0, 5 and 10 all give 20, H 11 gives 21 and
  // H 14 gives 24. The bytes 01 02 settle the byte order, as they must read as 258 and not 513.
  const Case cases[] = {
      {"H 10, no next item", 10, 0, {0x00, 0x00}, 0},
      {"H 0: the 20 bytes are still the header", 0, 0, {0x00, 0x80}, 128},
      {"H 5", 5, 0, {0x01, 0x02}, 258},
      {"H 11: one extension byte", 11, 1, {0x00, 0x02}, 2},
      {"H 14: four extension bytes", 14, 4, {0xFF, 0xFF}, 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Extension bytes of 0xFF read as D would be far larger than the segment.
    Bytes segment = MemoSegment(MemoItemBody(Barcode2D({"abc"})),
                                Segment()
                                    .Extension(Fill(c.extension, 0xFF))
                                    .HeaderLength(c.headerLength));
    // These offsets are fixed: the two bytes count even for H 0, where H + 10 would end the header
    // before them.
    segment[16] = c.next[0];
    segment[17] = c.next[1];
    SegmentFile f(segment, "NEXTNEXTNEXTNEXT", kRiffSlack);
    ItemHost host;

    ASSERT_EQ(ST_OK, f.Run([&](avimemo::Cursor& c) { return ReadMemoItem(c, &host.target, &f.pending); }));

    EXPECT_EQ(c.nextItem, host.target.nextItem);
    EXPECT_EQ(1, host.target.fieldCount);
    EXPECT_EQ(3u, host.target.length);
    EXPECT_EQ(0, std::memcmp(host.buffer, "abc", 3));
    EXPECT_EQ(0u, host.target.offsets[0]);
    EXPECT_EQ(0u, f.pending);
    // The whole segment, 2 + L bytes, and no more.
    EXPECT_EQ(0u, f.memoRemaining);
    EXPECT_EQ(kRiffSlack, f.riffRemaining);
    EXPECT_EQ(f.size, f.file.GetPosition());
  }
}

TEST(MemoSegmentHeader, SegmentWithoutRequestIsPassedOverAfterItsHeader) {
  struct Case {
    const char* name;
    Bytes segment;
    uint32_t consumed;
    std::vector<int64_t> seeks;
  };
  // L 40 leaves 42 - 20 = 22 bytes to pass over, split into 4 and 18 when H 14 moves the body to
  // byte 24. L 10 would end the segment at byte 12, inside the 20 bytes already read, so there
  // must be no seek backwards.
  const Case cases[] = {
      {"L 40: 42 bytes, one seek", MemoSegment(Fill(22, 0x31)), 42, {22}},
      {"L 40 with H 14: the extension is a seek of its own",
       MemoSegment(Fill(18, 0x31), Segment().Extension(Fill(4, 0x32))), 42, {4, 18}},
      {"L 18: the header alone, no seek", MemoSegment({}), 20, {}},
      {"L 10, shorter than its header: nothing more to pass over",
       MemoSegment({}, Segment().Length(10)), 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentFile f(c.segment, "NEXTNEXTNEXTNEXT", kRiffSlack);
    ItemHost host;

    ASSERT_EQ(ST_OK,
              f.Run([&](avimemo::Cursor& c) { return ReadMemoItem(c, nullptr, &f.pending); }));

    EXPECT_EQ(f.size - c.consumed, f.memoRemaining);
    // Both counters drop by the bytes really consumed, not by 2 + L: the L 10 case costs 20, not
    // 12.
    EXPECT_EQ(f.size + kRiffSlack - c.consumed, f.riffRemaining);
    EXPECT_EQ(c.consumed, f.file.GetPosition());
    EXPECT_EQ(std::vector<uint32_t>{20}, f.file.readSizes) << "only the header is read";
    EXPECT_EQ(c.seeks, f.file.seekOffsets);
    EXPECT_EQ(1u, f.pending);
    EXPECT_EQ(0x5555, host.target.nextItem) << "nothing written without a request";
  }
}

}  // namespace
}  // namespace avimemo_test
