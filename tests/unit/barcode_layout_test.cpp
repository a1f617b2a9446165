// Barcode items: the record-name test, the layout of a record's fields into
// the caller's buffer as NUL-separated strings with their offsets, and the
// item segment reader around them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/request.h"
#include "core/status.h"
#include "fault_file.h"
#include "memo/barcode_layout.h"
#include "memo/memo_item.h"
#include "riffkit.h"
#include "segment_file.h"
#include "temp_file.h"
#include "test_seams.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using namespace riffkit;

// Hand-made records are laid out directly and through ReadMemoItem, into caller memory filled
// beforehand with values that mean "not written". ItemHost supplies that memory and the target,
// and SegmentFile the file with its counters of what is left. A row states the result, field
// count, length and bytes it expects, and ExpectUntouchedFrom then checks everything behind them.
// Where a row expects kCountUntouched or the original length, the reader must have left those
// alone. The last test adds what has to hold after a failure: the file closed, and the next item
// already stored.
constexpr uint8_t kUntouched = '#';
constexpr uint32_t kOffsetUntouched = 0xDEADBEEFu;
constexpr uint16_t kCountUntouched = 0x7777;
constexpr uint16_t kNextUntouched = 0x5555;
// The spare entries belong to the vectors, so a write just past the allowed end is valid memory
// access and shows up as a changed value.
constexpr size_t kGuard = 8;
constexpr uint32_t kOffsetSlots = 16;

// The caller's side of one item: a buffer and an offsets array with guard
// room beyond what the target allows, preset so every write shows.
struct ItemHost {
  // The offsets array has its full size whatever offsetCapacity says, so with a capacity of 1 the
  // entries from 1 on still exist and can be checked for stray writes.
  explicit ItemHost(uint32_t capacity, uint32_t offsetCapacity = kOffsetSlots)
      : buffer(capacity + kGuard, kUntouched), offsets(kOffsetSlots + kGuard, kOffsetUntouched) {
    target.itemNumber = 1;
    target.fieldCount = kCountUntouched;
    // The target points into this object's own vectors, so a copied ItemHost would still write to
    // the original's memory.
    target.buffer = buffer.data();
    // The length goes in as the buffer's capacity and comes out as the bytes used: the worked
    // example turns 100 into 9.
    target.length = capacity;
    target.offsets = offsets.data();
    target.nextItem = kNextUntouched;
    target.offsetCapacity = offsetCapacity;
    request = ChunkRequest{REQ_MEMO_ITEM, &target};
  }
  // The bytes are taken by count, because NULs are part of the layout and must not end the string.
  std::string Written(size_t n) const { return std::string(buffer.begin(), buffer.begin() + n); }
  // Nothing written from byte n on, nor to any offset entry from i on.
  void ExpectUntouchedFrom(size_t n, size_t i) const {
    for (size_t b = n; b < buffer.size(); ++b) EXPECT_EQ(kUntouched, buffer[b]) << "byte " << b;
    for (size_t o = i; o < offsets.size(); ++o) {
      EXPECT_EQ(kOffsetUntouched, offsets[o]) << "offset " << o;
    }
  }
  std::vector<uint8_t> buffer;
  std::vector<uint32_t> offsets;
  MemoItemTarget target{};
  ChunkRequest request{};
};

// The length is passed because a string built from a bare literal would stop at its first NUL. It
// must count the NULs inside: "abc\0hello" is 3 + 1 + 5 = 9.
std::string S(const char* s, size_t n) { return std::string(s, n); }

// Only the beginning of the block has to match, so anything may follow the name, with or without a
// comma. A name one character short, in lower case or after a space is no match.
TEST(BarcodeLayout, RecordNameIsComparedOverItsOwnLength) {
  struct Case {
    std::string block;
    bool barcode;
  };
  const Case cases[] = {
      {"BARCODE_2D_DATA", true},        {"BARCODE_MODE3_DATA", true},
      {"BARCODE_2D_DATA,1,1,a", true},  {"BARCODE_MODE3_DATAxyz", true},
      {"BARCODE_2D_DAT", false},        {"BARCODE_MODE3_DAT", false},
      {"barcode_2d_data,1,1,a", false}, {" BARCODE_2D_DATA", false},
      {"BARCODE_3D_DATA,1,1,a", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    // A block of exactly its size: a comparison that reads past it shows
    // under the address sanitizer.
    Bytes block = Str(c.block.c_str());
    EXPECT_EQ(c.barcode, IsBarcodeRecord(block.data(), static_cast<uint32_t>(block.size())));
  }
}

TEST(BarcodeLayout, FieldsAreLaidOutAsNulSeparatedStringsWithinTheCapacity) {
  std::vector<BarcodeField> twelve;
  std::string twelveLaid;
  std::vector<uint32_t> twelveOffsets;
  // The twelve one-letter fields start at 0, 2, 4 up to 22 and take 12 + 11 = 23 bytes, as no
  // separator follows the last. They also make the count two digits long.
  for (char ch = 'a'; ch < 'a' + 12; ++ch) {
    twelve.emplace_back(std::string(1, ch));
    twelveOffsets.push_back(static_cast<uint32_t>(twelveLaid.size()));
    twelveLaid += ch;
    if (ch != 'a' + 11) twelveLaid += '\0';
  }
  const Bytes worked = Barcode2D({"abc", "hello"});
  // The 30 bytes are the name with 15, ",2," with 3, "3,abc" with 5 and "5,hello" with 7. No comma
  // stands between one field's data and the next field's length.
  ASSERT_EQ(30u, worked.size());
  struct Case {
    const char* name;
    Bytes block;
    uint32_t capacity;
    LayoutResult result;
    // This is the count the record declares, not the number of fields laid out: a record that
    // declares 3 and holds only "abc" still gives 3.
    uint16_t fieldCount;
    std::string written;  // the bytes of buffer from 0; nothing beyond them
    uint32_t length;
    std::vector<uint32_t> offsets;
    uint32_t offsetCapacity = kOffsetSlots;
  };
  const LayoutResult kLaid = LayoutResult::kLaidOut;
  // A field that reaches the end of the buffer gives up its last byte to a NUL. With 7 bytes,
  // "abc" and its NUL take 4, and "hel" would fill the other 3, so it becomes "he" and a NUL, and
  // "zz" is dropped. Where the buffer has room to spare, the last field gets no NUL. In the row
  // with "1/", '/' is the character just before '0' and counts as -1, so the length is 1 * 10 - 1
  // = 9.
  const Case cases[] = {
      {"the worked example", worked, 100, kLaid, 2, S("abc\0hello", 9), 9, {0, 4}},
      {"the worked example in 9 bytes: the second field is cut", worked, 9, kLaid, 2,
       S("abc\0hell\0", 9), 9, {0, 4}},
      {"the mode-3 name", BarcodeMode3({"abc", "hello"}), 100, kLaid, 2, S("abc\0hello", 9), 9,
       {0, 4}},
      {"twelve fields", Barcode2D(twelve), 100, kLaid, 12, twelveLaid, 23, twelveOffsets},
      {"count 0", Barcode2D({}), 100, kLaid, 0, "", 0, {}},
      {"a field that exactly fills the rest loses its last byte; later ones are dropped",
       Barcode2D({"abc", "hel", "zz"}), 7, kLaid, 3, S("abc\0he\0", 7), 7, {0, 4}},
      {"capacity 1", Barcode2D({"abc"}), 1, kLaid, 1, S("\0", 1), 1, {0}},
      {"after a NUL that fills the buffer the next field starts at the capacity",
       Barcode2D({"abc", "hello"}), 4, kLaid, 2, S("abc\0", 4), 4, {0, 4}},
      {"characters between the name and the first comma",
       Str("BARCODE_2D_DATA-v2,2,3,abc5,hello"), 100, kLaid, 2, S("abc\0hello", 9), 9, {0, 4}},
      {"count digits that run to the block's end", Barcode2D({}, "3"), 100, kLaid, 3, "", 0, {0}},
      {"a comma where a length is expected gives an empty field",
       Barcode2D({"abc", BarcodeField::Lying("", ""), "xy"}), 100, kLaid, 3, S("abc\0\0xy", 7),
       7, {0, 4, 5}},
      {"bytes after the last field are ignored", Cat({Barcode2D({"abc"}), Str("9,garbage")}), 100,
       kLaid, 1, "abc", 3, {0}},
      {"a block that ends before the declared fields", Barcode2D({"abc"}, "3"), 100, kLaid, 3,
       "abc", 3, {0}},
      {"length digits are not validated: '1/' is 9",
       Barcode2D({"a", BarcodeField::Lying("1/", "123456789")}), 100, kLaid, 2,
       S("a\0" "123456789", 11), 11, {0, 2}},
      {"fields beyond the offset capacity are laid out, their offsets not stored",
       Barcode2D({"abc", "hello"}), 100, kLaid, 2, S("abc\0hello", 9), 9, {0}, 1},
      {"a field one byte longer than the rest of the block",
       Barcode2D({"abc", BarcodeField::Lying("6", "hello")}), 100, LayoutResult::kBadSize, 2,
       S("abc\0", 4), 4, {0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemHost host(c.capacity, c.offsetCapacity);

    EXPECT_EQ(c.result, LayOutBarcodeFields(c.block.data(), static_cast<uint32_t>(c.block.size()),
                                            host.target));

    EXPECT_EQ(c.fieldCount, host.target.fieldCount);
    EXPECT_EQ(c.length, host.target.length);
    EXPECT_EQ(c.written, host.Written(c.written.size()));
    for (size_t i = 0; i < c.offsets.size(); ++i) {
      EXPECT_EQ(c.offsets[i], host.offsets[i]) << "offset " << i;
    }
    // The listed offsets are exactly the ones that may be stored, so the check goes on from the
    // next entry. This is what catches an offset written for a dropped field.
    host.ExpectUntouchedFrom(c.written.size(), c.offsets.size());
  }
}

// These blocks differ from a record with count 0, which is laid out and sets both count and length
// to 0. Here the length must still be the capacity, 50. The third block has text after its name
// but no comma at all.
TEST(BarcodeLayout, BlockWithoutAnythingAfterItsFirstCommaLeavesTheTarget) {
  for (const char* block : {"BARCODE_2D_DATA", "BARCODE_2D_DATA,", "BARCODE_MODE3_DATA 2 3 abc"}) {
    SCOPED_TRACE(block);
    Bytes bytes = Str(block);
    ItemHost host(50);

    EXPECT_EQ(LayoutResult::kNotLaidOut,
              LayOutBarcodeFields(bytes.data(), static_cast<uint32_t>(bytes.size()), host.target));

    EXPECT_EQ(kCountUntouched, host.target.fieldCount);
    EXPECT_EQ(50u, host.target.length);
    host.ExpectUntouchedFrom(0, 0);
  }
}


TEST(BarcodeItemReader, WantedSegmentGivesItsNextItemAndFieldsAndIsConsumedWhole) {
  struct Case {
    const char* name;
    Bytes body;
    uint16_t fieldCount;
    uint32_t length;
    std::string written;
  };
  const Case cases[] = {
      {"a barcode record", MemoItemBody(Barcode2D({"abc", "hello"})), 2, 9, S("abc\0hello", 9)},
      {"bytes after the data block in the segment are passed over",
       MemoItemBody(Barcode2D({"abc"}), std::nullopt, Str("TAILTAIL")), 1, 3, "abc"},
      {"a data block of 0 bytes: only the next item", MemoItemBody({}), kCountUntouched, 40, ""},
      {"another record: only the next item", MemoItemBody(Str("QRCODE_DATA,1,1,a")),
       kCountUntouched, 40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two bytes of the next item differ, so reading them in the wrong order would give 0x0201
    // and fail.
    SegmentFile f(MemoSegment(c.body, Segment().Next(0x0102)));
    ItemHost host(40);

    // Inside the lambda, c is the cursor and hides the table row of the same name.
    ASSERT_EQ(ST_OK, f.Run([&](avimemo::Cursor& c) { return ReadMemoItem(c, &host.target, &f.pending); }));

    EXPECT_EQ(0x0102, host.target.nextItem);
    EXPECT_EQ(c.fieldCount, host.target.fieldCount);
    EXPECT_EQ(c.length, host.target.length);
    EXPECT_EQ(c.written, host.Written(c.written.size()));
    EXPECT_EQ(0u, f.pending) << "served whatever the block held";
    EXPECT_EQ(0u, f.memoRemaining);
    EXPECT_EQ(16u, f.riffRemaining);
    // The position must be the end of the file in every row, so the reader has also passed the
    // bytes behind the data block and the records it doesn't lay out.
    EXPECT_EQ(f.size, f.file.GetPosition());
    EXPECT_TRUE(f.file.IsOpen());
  }
}

TEST(BarcodeItemReader, BadSizesAndFailuresCloseTheFile) {
  const Bytes record = Barcode2D({"abc", "hello"});
  struct Case {
    const char* name;
    Bytes segment;
    uint64_t failAllocation;
    Status status;
    // Pending drops to 0 only in the row where the block was read whole and the layout then
    // failed. The other rows fail before there is a block to lay out, and the request stays
    // pending.
    uint32_t pendingAfter;
    uint32_t length;  // the target's afterwards
    std::string written;
  };
  const Case cases[] = {
      {"D one larger than the rest of the segment",
       MemoSegment(MemoItemBody(record, static_cast<uint32_t>(record.size() + 1)),
                   Segment().Next(7)),
       0, ST_BAD_SIZE, 1, 40, ""},
      {"L 18: no room for D in the segment", MemoSegment({}, Segment().Next(7)), 0, ST_BAD_SIZE,
       1, 40, ""},
      {"a field one larger than the rest of the block",
       MemoSegment(MemoItemBody(Barcode2D({"abc", BarcodeField::Lying("6", "hello")})),
                   Segment().Next(7)),
       0, ST_BAD_SIZE, 0, 4, S("abc\0", 4)},
      {"no memory for the block", MemoSegment(MemoItemBody(record), Segment().Next(7)), 1,
       ST_ALLOC_FAILED, 1, 40, ""},
      {"the file ends inside the block",
       MemoSegment(MemoItemBody(record, 60000), Segment().Next(7).Length(60030)), 0,
       ST_READ_FAILED, 1, 40, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentFile f(c.segment);
    f.memoRemaining = 0x7FFFFFFFu;  // the memo payload does not stand in the way
    f.riffRemaining = 0x7FFFFFFFu;
    ItemHost host(40);
    // A value of 1 makes the first scratch allocation fail, and 0 lets all of them succeed.
    ScratchTestReset(c.failAllocation);

    EXPECT_EQ(c.status, f.Run([&](avimemo::Cursor& c) { return ReadMemoItem(c, &host.target, &f.pending); }));

    // The row that declares 60,000 bytes in a much shorter file gives this check its weight:
    // memory taken on the strength of the declared size would go far past the limit.
    EXPECT_LT(ScratchTestStats().bytesPeak, 1024u) << "no allocation of a declared size";
    // The failure is switched off here so that it can't reach a later row or test.
    ScratchTestReset(0);
    EXPECT_TRUE(f.file.ClosedAtEnd());
    // The next item is stored before the sizes are checked, so it is there even when the item
    // itself fails.
    EXPECT_EQ(7, host.target.nextItem);
    EXPECT_EQ(c.pendingAfter, f.pending);
    EXPECT_EQ(c.length, host.target.length);
    EXPECT_EQ(c.written, host.Written(c.written.size()));
    // The one row that writes bytes has stored two offsets by then, the second for the field that
    // turned out too long. A new row with another number of offsets would need this 2 changed.
    host.ExpectUntouchedFrom(c.written.size(), c.written.empty() ? 0 : 2);
  }
}

}  // namespace
}  // namespace avimemo_test
