// The memo container "cmem": the root segment, then item segments numbered
// by position, served in one forward pass that consumes exactly the size
// field and the payload, and never reads past the payload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "api/movie_readers.h"
#include "chunks/char_code.h"
#include "chunks/user_comment.h"
#include "core/request.h"
#include "core/status.h"
#include "core/walker.h"
#include "fault_file.h"
#include "memo/memo_chunk.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "riffkit.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using namespace riffkit;

constexpr uint8_t kUntouched = '#';
constexpr uint32_t kAfterChunk = 24;  // bytes of the private area after the memo chunk

// The root takes position 0, so the items after it in kMemo are numbered 1 to 3, which is also the
// item count written here.
const Bytes kRoot = MemoSegment(
    MemoRootBody(3, kAscii, "first", "second", {}, Cat({TableEntry(0, 1, 0, 2)})),
    Segment().Lead(1));
const Bytes kItem1 = MemoSegment(MemoItemBody(Barcode2D({"one"})), Segment().Next(2));
// Two fields and the bytes "PAD" after them. A reader of item 2 must give back the six bytes of
// the fields, "two", a zero and "2b", and leave the padding out.
const Bytes kItem2 = MemoSegment(MemoItemBody(Barcode2D({"two", "2b"}), std::nullopt, Str("PAD")),
                                 Segment().Next(3));
const Bytes kItem3 = MemoSegment(MemoItemBody(Str("PLAIN")));
const std::vector<Bytes> kMemo = {kRoot, kItem1, kItem2, kItem3};

uint32_t SizeOf(const std::vector<Bytes>& segments) {
  return static_cast<uint32_t>(Cat(segments).size());
}

// What the walker hands the container: a request list of a root request at
// index 0 and an item request at index 1, either of them possibly unused.
struct MemoHost {
  // Start values that none of the memos here holds, so a target the reader left alone can be told
  // from one it filled.
  uint16_t itemCount = 0xAAAA;
  int16_t charCode = -99;
  uint16_t text1Length = 0xBBBB;
  uint16_t text2Length = 0xCCCC;
  std::vector<uint8_t> text1 = std::vector<uint8_t>(kMemoTextCap, kUntouched);
  std::vector<uint8_t> text2 = std::vector<uint8_t>(kMemoTextCap, kUntouched);
  ItemEntry entries[8] = {};
  MemoRootTarget root{};
  uint8_t buffer[64];
  uint32_t offsets[8] = {};
  MemoItemTarget item{};
  ChunkRequest list[2] = {};
  bool wantRoot = false, wantItem = false;

  // The targets and the list keep pointers into this object, so a copy would still point at the
  // first one; each test builds its host in place.
  MemoHost(bool wantRoot, bool wantItem, uint16_t itemNumber = 0) {
    std::memset(buffer, kUntouched, sizeof buffer);
    root = {&itemCount, &charCode, &text1Length, text1.data(), &text2Length, text2.data(),
            entries, 8};
    item.itemNumber = itemNumber;
    item.fieldCount = 0x7777;
    item.buffer = buffer;
    // Goes in as the room in buffer and comes back as the bytes used: 64 becomes 6 for item 2.
    item.length = sizeof buffer;
    item.offsets = offsets;
    item.nextItem = 0x5555;
    item.offsetCapacity = 8;
    list[0] = ChunkRequest{REQ_MEMO_ROOT, &root};
    list[1] = ChunkRequest{REQ_MEMO_ITEM, &item};
    this->wantRoot = wantRoot;
    this->wantItem = wantItem;
  }
  // What the walker hands the container: the targets wanted.
  Status Read(Cursor& c, uint32_t* pending) {
    // A null target tells the reader that nobody wants that part, though it still has to get past
    // the root to reach an item.
    return ReadMemoChunk(c, wantRoot ? &root : nullptr, wantItem ? &item : nullptr, pending);
  }
  bool ItemUntouched() const {
    return item.fieldCount == 0x7777 && item.length == sizeof buffer && item.nextItem == 0x5555 &&
           buffer[0] == kUntouched;
  }
};

// A file standing where the walker leaves the container: at the memo
// chunk's size field (S, which may differ from the segments' bytes), the
// segments, then the rest of the private area.
struct ChunkFile {
  // s is written as given, while chunkRemaining follows the real segments, so an S that is too
  // small still leaves real bytes behind it. riffRemaining is 100 larger, so the two counts cannot
  // be mistaken for each other.
  ChunkFile(const std::vector<Bytes>& segments, uint32_t s)
      : tmp(Cat({LE32(s), Cat(segments), Fill(kAfterChunk, 'Z')})),
        s(s),
        chunkRemaining(4 + SizeOf(segments) + kAfterChunk),
        riffRemaining(chunkRemaining + 100) {
    EXPECT_NE(0, file.Open(tmp.c_str()));
  }
  explicit ChunkFile(const std::vector<Bytes>& segments) : ChunkFile(segments, SizeOf(segments)) {}

  // Notes both remaining counts before the call, because ExpectConsumedExactly measures against
  // them; that check is meaningful only after Read. area.Left() has to be taken while area still
  // lives.
  Status Read(MemoHost& host, uint32_t pendingStart) {
    pending = pendingStart;
    chunkStart = chunkRemaining;
    riffStart = riffRemaining;
    Cursor cursor(file);
    cursor.SetRiff(riffRemaining);
    Status st;
    {
      Cursor::Chunk area(cursor, chunkRemaining);
      st = host.Read(cursor, &pending);
      chunkRemaining = area.Left();
    }
    riffRemaining = cursor.Riff();
    return st;
  }
  // After ST_OK: exactly the size field and S bytes consumed, and nothing
  // read or passed over beyond them (the file only ever moves forward).
  void ExpectConsumedExactly() {
    EXPECT_EQ(chunkStart - (4 + s), chunkRemaining);
    EXPECT_EQ(riffStart - (4 + s), riffRemaining);
    EXPECT_EQ(4u + s, file.GetPosition());
    // Seeks are relative to the position, so a step back would show as a negative offset. With
    // none, the end position of 4 + S proves that nothing past the payload was reached.
    for (int64_t offset : file.seekOffsets) EXPECT_GE(offset, 0);
    EXPECT_TRUE(file.IsOpen());
  }
  // Tells segment headers from other reads by their size of 20 bytes, so a test memo must not
  // cause a 20-byte read of anything else.
  size_t HeaderReads() const {
    return static_cast<size_t>(std::count(file.readSizes.begin(), file.readSizes.end(), 20u));
  }

  TempFile tmp;
  FaultFile file;
  uint32_t s;
  uint32_t chunkRemaining;
  uint32_t riffRemaining;
  uint32_t pending = 0;
  uint32_t chunkStart = 0;
  uint32_t riffStart = 0;
};

TEST(MemoChunkReader, ServesTheRootAndTheItemAtItsPositionInOnePass) {
  struct Case {
    const char* name;
    bool root;
    uint16_t itemNumber;  // 0: no item request
    // One for each segment up to the wanted one, the root's included: item 2 needs the headers of
    // the root, item 1 and item 2, so 3.
    size_t headerReads;
    int64_t tailSeek;     // the one seek over everything after what was wanted
  };
  const Case cases[] = {
      {"root alone", true, 0, 1, SizeOf({kItem1, kItem2, kItem3})},
      {"item 2 alone", false, 2, 3, SizeOf({kItem3})},
      {"root and item 2", true, 2, 3, SizeOf({kItem3})},
      {"item 1 alone", false, 1, 2, SizeOf({kItem2, kItem3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChunkFile f(kMemo);
    MemoHost host(c.root, c.itemNumber != 0, c.itemNumber);
    const uint32_t wanted = (c.root ? 1u : 0u) + (c.itemNumber != 0 ? 1u : 0u);

    // One more pending than wanted: the count must come down to 1, not 0, so both a request missed
    // and one counted twice would show. Root and item 2 go from 3 to 1.
    ASSERT_EQ(ST_OK, f.Read(host, wanted + 1));

    f.ExpectConsumedExactly();
    EXPECT_EQ(1u, f.pending) << "each request served once";
    EXPECT_EQ(c.headerReads, f.HeaderReads()) << "segments after the wanted one are not read";
    ASSERT_FALSE(f.file.seekOffsets.empty());
    EXPECT_EQ(c.tailSeek, f.file.seekOffsets.back());
    if (c.root) {
      EXPECT_EQ(3, host.itemCount);
      EXPECT_EQ(CC_ASCII, host.charCode);
      EXPECT_EQ(0, std::memcmp(host.text1.data(), "first", 5));
      EXPECT_EQ(1, host.entries[0].primary);
    } else {
      // The root's header is read on the way to an item, but its fields must not reach a target
      // nobody asked for.
      EXPECT_EQ(0xAAAA, host.itemCount);
    }
    if (c.itemNumber == 2) {
      EXPECT_EQ(3, host.item.nextItem);
      EXPECT_EQ(2, host.item.fieldCount);
      EXPECT_EQ(6u, host.item.length);
      // The literal is split because "\02" would be read as one octal escape. The length 6 is 3 +
      // 1 + 2, with no zero after the last field.
      EXPECT_EQ(0, std::memcmp(host.buffer, "two\0" "2b", 6));
    } else if (c.itemNumber == 1) {
      EXPECT_EQ(2, host.item.nextItem);
      EXPECT_EQ(0, std::memcmp(host.buffer, "one", 3));
    }
  }
}

// The status stays ST_OK for an item that is not there; the caller learns it from the pending
// count, still 1, and from the untouched target.
TEST(MemoChunkReader, ItemNotInTheChunkLeavesItsTargetAndCount) {
  struct Case {
    const char* name;
    std::vector<Bytes> segments;
    uint16_t itemNumber;
    size_t headerReads;
  };
  const Case cases[] = {
      {"item number 0 matches no position", kMemo, 0, 4},
      {"a number past the last item", kMemo, 4, 4},
      {"a far larger number", kMemo, 1000, 4},
      {"a payload of the root segment alone", {kRoot}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChunkFile f(c.segments);
    MemoHost host(false, true, c.itemNumber);

    ASSERT_EQ(ST_OK, f.Read(host, 1));

    f.ExpectConsumedExactly();
    EXPECT_EQ(1u, f.pending);
    EXPECT_TRUE(host.ItemUntouched());
    EXPECT_EQ(c.headerReads, f.HeaderReads()) << "every item segment is handed over";
  }
}

TEST(MemoChunkReader, WithoutMemoRequestThePayloadIsOneSeek) {
  // An empty payload must not cause even a seek of 0, while the full memo costs one seek of its
  // whole size.
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty ? "S 0" : "a full memo");
    const std::vector<Bytes> segments = empty ? std::vector<Bytes>{} : kMemo;
    ChunkFile f(segments);
    MemoHost host(false, false);

    ASSERT_EQ(ST_OK, f.Read(host, 1));

    f.ExpectConsumedExactly();
    EXPECT_EQ(std::vector<uint32_t>{4}, f.file.readSizes) << "only the size field is read";
    EXPECT_EQ(empty ? std::vector<int64_t>{} : std::vector<int64_t>{SizeOf(kMemo)},
              f.file.seekOffsets);
    EXPECT_EQ(1u, f.pending);
  }
}

// Twenty zero bytes stand in for the root header. The root is checked although only item 1 is
// wanted, so the good item behind it is not looked for. The walk ends after the size field and
// that header, with the payload not consumed.
TEST(MemoChunkReader, AllZeroRootHeaderEndsTheWalkForAnItemRequestToo) {
  ChunkFile f({Cat({Fill(20), Fill(40, 0x11)}), kItem1});
  MemoHost host(false, true, 1);

  EXPECT_EQ(ST_ALLOC_FAILED, f.Read(host, 1));

  EXPECT_EQ((std::vector<uint32_t>{4, 20}), f.file.readSizes);
  EXPECT_EQ(0u, f.file.seekCalls);
  EXPECT_TRUE(host.ItemUntouched());
  EXPECT_EQ(1u, f.pending);
}

// The file goes on past S in each case, so a read beyond the payload would succeed and only
// ExpectConsumedExactly can show it. An overrun is no error: the status is ST_OK, and a request
// whose fields do not fit stays pending.
TEST(MemoChunkReader, SegmentsThatOverrunThePayloadEndTheMemoThere) {
  const uint32_t root = SizeOf({kRoot});
  const uint32_t item1 = SizeOf({kItem1});
  // Item 2 says it is far longer than the payload holds; its fields fit.
  const Bytes longItem2 =
      MemoSegment(MemoItemBody(Barcode2D({"two"})), Segment().Next(3).Length(500));
  const Bytes longRoot =
      MemoSegment(MemoRootBody(1, kAscii, "t", "u", {}, {}), Segment().Lead(1).Length(500));
  // Length fields of 0 or 1 declare sizes of 65534 or more (a text) and of
  // 4294967294 or 4294967295 (the table).
  auto rootWith = [](std::optional<uint16_t> t1, uint16_t n) {
    // The declared size is the length field less 2, so it wraps: 1 - 2 is 65535 in sixteen bits,
    // and 0 - 2 is 4294967294 in thirty-two.
    RootLengths lie;
    lie.t1 = t1;
    lie.n = n;
    return MemoSegment(MemoRootBody(1, kAscii, "t", "u", {}, TableEntry(0, 1, 0, 1), lie),
                       Segment().Lead(1));
  };
  const std::vector<Bytes> tableN0 = {rootWith(std::nullopt, 0), kItem1};
  const std::vector<Bytes> tableN1 = {rootWith(std::nullopt, 1), kItem1};
  const std::vector<Bytes> text1T1 = {rootWith(1, 6), kItem1};
  struct Case {
    const char* name;
    std::vector<Bytes> segments;  // as the file holds them
    uint32_t s;                   // the payload size declared
    bool root;
    uint16_t itemNumber;
    // How many requests are counted off. The overlong root is still served, since its fields lie
    // inside the payload; with item 1 wanted too, 2 - 1 leaves 1 pending.
    uint32_t served;
  };
  const Case cases[] = {
      {"S 0 with a root request", kMemo, 0, true, 0, 0},
      {"S shorter than the root header", kMemo, 10, true, 2, 0},
      {"root fields past the payload", kMemo, root - 5, true, 0, 0},
      {"root fields past the payload, only an item wanted", kMemo, 30, false, 1, 0},
      {"an item before the wanted one past the payload", kMemo, root + item1 - 3, false, 2, 0},
      {"the wanted item's data block past the payload", kMemo, root + item1 + 26, false, 2, 0},
      {"the wanted item's rest past the payload", {kRoot, kItem1, longItem2},
       SizeOf({kRoot, kItem1, longItem2}), false, 2, 1},
      {"the root's rest past the payload", {longRoot}, SizeOf({longRoot}), true, 1, 1},
      {"table field length 0", tableN0, SizeOf(tableN0), true, 1, 0},
      {"table field length 1", tableN1, SizeOf(tableN1), true, 1, 0},
      {"first text field length 1", text1T1, SizeOf(text1T1), true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChunkFile f(c.segments, c.s);
    MemoHost host(c.root, c.itemNumber != 0, c.itemNumber);
    const uint32_t wanted = (c.root ? 1u : 0u) + (c.itemNumber != 0 ? 1u : 0u);

    ASSERT_EQ(ST_OK, f.Read(host, wanted));

    f.ExpectConsumedExactly();
    EXPECT_EQ(wanted - c.served, f.pending);
  }
}

TEST(MemoChunkReader, FailuresArePassedUpAndNothingMoreIsRead) {
  const Bytes badItem2 = MemoSegment(MemoItemBody(Barcode2D({"two"}), 1000));
  struct Case {
    const char* name;
    Bytes contents;  // from the size field on
    bool root;
    uint16_t itemNumber;
    // Which seek throws, counted from 1; 0 lets all of them through.
    uint32_t throwOnSeek;
    Status status;
  };
  const Case cases[] = {
      {"the file ends inside the size field", Bytes{0x10, 0x00}, true, 0, 0, ST_READ_FAILED},
      {"the pass over the rest fails", Cat({LE32(SizeOf(kMemo)), Cat(kMemo)}), true, 0, 1,
       ST_READ_FAILED},
      {"the wanted item's reader fails",
       Cat({LE32(SizeOf({kRoot, kItem1, badItem2, kItem3})), kRoot, kItem1, badItem2, kItem3}),
       false, 2, 0, ST_BAD_SIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile tmp(c.contents);
    FaultFile file;
    ASSERT_NE(0, file.Open(tmp.c_str()));
    file.ThrowOnSeekAt(c.throwOnSeek);
    MemoHost host(c.root, c.itemNumber != 0, c.itemNumber);
    uint32_t pending = 1;
    Cursor cursor(file);
    cursor.SetRiff(10000);
    Cursor::Chunk area(cursor, 10000);

    EXPECT_EQ(c.status, host.Read(cursor, &pending));

    // A failing read closes the file, unlike a good one, after which ExpectConsumedExactly finds
    // it open. No call may follow the close.
    EXPECT_TRUE(file.ClosedAtEnd());
    EXPECT_EQ(0u, file.callsAfterClose);
  }
}

// Through the walker: the sub-chunk stored after the memo chunk is found
// where the memo chunk's size says, whatever its segments claimed.
TEST(MemoChunkReader, SubChunkAfterTheMemoIsStillRead) {
  const Bytes whole = Cat(kMemo);
  // These sizes place the cuts: root + item1 + 26 ends 6 bytes past item 2's 20-byte header, and
  // root + 7 ends inside item 1's header.
  const uint32_t root = SizeOf({kRoot});
  const uint32_t item1 = SizeOf({kItem1});
  struct Case {
    const char* name;
    Bytes payload;
    bool itemServed;
  };
  const Case cases[] = {
      {"a memo whose segments fill it", whole, true},
      {"a memo cut inside the wanted item's block",
       Bytes(whole.begin(), whole.begin() + root + item1 + 26), false},
      {"a memo cut inside an item's header", Bytes(whole.begin(), whole.begin() + root + 7), false},
      {"an empty memo", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile movie(Avi({List("hdrl", {Avih()}),
                        Junk({Chunk("cmem", c.payload), UserComment(kLatin1, "after the memo")}),
                        Chunk("idx1", {})}));
    MemoHost host(false, true, 2);
    int16_t commentCode = -1;
    uint8_t comment[256];
    std::memset(comment, kUntouched, sizeof comment);
    UserCommentTarget commentTarget = {&commentCode, comment};
    ChunkRequest requests[2];
    requests[0] = host.list[1];
    requests[1] = ChunkRequest{REQ_UCMT, &commentTarget};

    // The scan has to succeed also when the item is not served: a cut memo costs only its own
    // request, and the comment behind it is still delivered.
    ASSERT_EQ(ST_OK, ScanAviFile(movie.c_str(), requests, 2, MovieWalk()));

    EXPECT_EQ(CC_8859_1, commentCode);
    EXPECT_EQ(0, std::memcmp(comment, "after the memo", 14));
    // "after the memo" fills bytes 0 to 13. The next one must keep the fill, so not even a
    // terminator may be written after the text.
    EXPECT_EQ(kUntouched, comment[14]);
    if (c.itemServed) {
      EXPECT_EQ(0, std::memcmp(host.buffer, "two\0" "2b", 6));
    } else {
      EXPECT_EQ(0x7777, host.item.fieldCount);
      EXPECT_EQ(kUntouched, host.buffer[0]);
    }
  }
}

}  // namespace
}  // namespace avimemo_test
