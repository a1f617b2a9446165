// The three memo exports as a host calls them: the root record, a chain of
// barcode items joined into one string block, and one string out of such a
// block.  Every host array has guard room beyond its documented size.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "avimemo.h"
#include "fault_file.h"
#include "fixtures.h"
#include "riffkit.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace riffkit;

// Builds small movies from nested byte builders, hands them to the exports through host structs
// that own the output variables, and compares those variables with expected values. The outputs
// start at marker values, so a variable the export left alone can be told from one it set to 0.
// This matters because the file-reading exports return 0 in these tests even when nothing could be
// read, so the outcome shows in the variables alone. A host struct serves one call: the call
// overwrites the markers, and for chains also the capacity. The string lookup at the end needs no
// movie and works on blocks in the layout the chain export produces.
constexpr char kUntouched = '#';
constexpr uint32_t kOffsetUntouched = 0xDEADBEEFu;
constexpr int16_t kEntryUntouched = 0x5A5A;
// Counted in elements, not bytes: 16 chars behind a text buffer, but 16 whole offsets or entries
// behind the other arrays.
constexpr size_t kGuard = 16;

// The length is explicit because the literals hold NULs, at which a plain conversion from a
// literal would stop. It counts them too: "abc\0hello\0" is 3 + 1 + 5 + 1 = 10.
std::string S(const char* s, size_t n) { return std::string(s, n); }

// The declared item count is independent of both the table and the item segments that follow, so a
// test can make them disagree.
Bytes Root(uint16_t items, const Bytes& table = {}) {
  return MemoSegment(MemoRootBody(items, kAscii, "Harbour", "at dawn", Str("skip"), table),
                     Segment().Lead(1));
}
// Items are numbered from 1 in the order they follow the root, and next names the item the chain
// continues with; 0 ends it. Item(abcHello, 2) placed first therefore leads to the second item.
Bytes Item(const Bytes& data, uint16_t next = 0) {
  return MemoSegment(MemoItemBody(data), Segment().Next(next));
}
// A movie with a header list, the memo among other private sub-chunks, and
// an index.
Bytes MemoMovie(const std::vector<Bytes>& segments) {
  return Avi({List("hdrl", {Avih()}),
              Junk({UserComment(kAscii, "comment"), Memo(segments), MakerNote("note")}),
              Chunk("idx1", Fill(16))});
}

// ---- GetAVIZMetaRootFile ----------------------------------------------------

struct RootHost {
  // None of these markers is a value that the test movies store, so a check for the marker cannot
  // pass by coincidence.
  uint16_t itemCount = 0xAAAA;
  int16_t charCode = -99;
  uint16_t text1Length = 0xBBBB;
  uint16_t text2Length = 0xCCCC;
  std::vector<char> text1 = std::vector<char>(AVIMEMO_MEMO_TEXT_CAP + kGuard, kUntouched);
  std::vector<char> text2 = std::vector<char>(AVIMEMO_MEMO_TEXT_CAP + kGuard, kUntouched);
  // Call passes no entry capacity, so item counts in its movies should stay within these 8.
  std::vector<MemoItemEntry> entries =
      std::vector<MemoItemEntry>(8 + kGuard, MemoItemEntry{kEntryUntouched, kEntryUntouched});

  // The text buffers go over without a size; the export has to keep to AVIMEMO_MEMO_TEXT_CAP by
  // itself, and the lengths come back separately.
  int32_t Call(const char* path) {
    return GetAVIZMetaRootFile(path, &itemCount, &charCode, &text1Length, text1.data(),
                               &text2Length, text2.data(), entries.data());
  }
  int32_t CallEx(const char* path, uint32_t capacity) {
    return GetAVIZMetaRootFileEx(path, &itemCount, &charCode, &text1Length, text1.data(),
                                 &text2Length, text2.data(), entries.data(), capacity);
  }
  // No entry written from i on.
  void ExpectEntriesUntouchedFrom(size_t i) const {
    // Runs to the end of the vector, so the guard entries are covered as well.
    for (size_t e = i; e < entries.size(); ++e) {
      EXPECT_EQ(kEntryUntouched, entries[e].primary) << "entry " << e;
      EXPECT_EQ(kEntryUntouched, entries[e].secondary) << "entry " << e;
    }
  }
};

TEST(MemoRootExport, FillsTheHostVariablesFromTheRootSegment) {
  TempFile movie(MemoMovie({Root(3, Cat({TableEntry(0, 0xFF, 0, 5), TableEntry(0, 3, 1, 9),
                                     TableEntry(1, 3, 0, 9)})),
                        Item(Barcode2D({"abc"}))}));
  RootHost host;

  EXPECT_EQ(0, host.Call(movie.c_str()));

  EXPECT_EQ(3, host.itemCount);
  EXPECT_EQ(AVIMEMO_CC_ASCII, host.charCode);
  EXPECT_EQ(7, host.text1Length);
  EXPECT_EQ("Harbour", std::string(host.text1.data(), 7));
  // The text is not NUL-terminated: the byte after the 7 characters still holds the marker, so a
  // host must rely on the length.
  EXPECT_EQ(kUntouched, host.text1[7]);
  EXPECT_EQ(7, host.text2Length);
  EXPECT_EQ("at dawn", std::string(host.text2.data(), 7));
  EXPECT_EQ(kUntouched, host.text2[7]);
  // Each table entry exercises a different conversion. 0xFF comes out as -1, not 255; the 1 ahead
  // of the 9 in the second entry turns its secondary value into 255; and the 1 that opens the
  // third entry makes both of its values 0, although the table holds 3 and 9.
  EXPECT_EQ(-1, host.entries[0].primary);
  EXPECT_EQ(5, host.entries[0].secondary);
  EXPECT_EQ(3, host.entries[1].primary);
  EXPECT_EQ(255, host.entries[1].secondary);
  EXPECT_EQ(0, host.entries[2].primary);
  EXPECT_EQ(0, host.entries[2].secondary);
  host.ExpectEntriesUntouchedFrom(3);
}

TEST(MemoRootExport, FileThatCannotBeReadLeavesAllSevenVariables) {
  const std::string missing = MissingPath();
  TempFile noMemo(Avi({Junk({UserComment(kAscii, "comment")})}));
  TempFile notAvi(Riff("WAVE", {Memo({Root(1)})}));
  // The three failures differ in depth: no file at all, a movie without a memo, and a memo inside
  // a RIFF file whose form is not AVI. The pointers stay valid because the objects that own the
  // paths outlive the loop.
  for (const char* path : {missing.c_str(), noMemo.c_str(), notAvi.c_str()}) {
    SCOPED_TRACE(path);
    RootHost host;

    EXPECT_EQ(0, host.Call(path));

    EXPECT_EQ(0xAAAA, host.itemCount);
    EXPECT_EQ(-99, host.charCode);
    EXPECT_EQ(0xBBBB, host.text1Length);
    EXPECT_EQ(0xCCCC, host.text2Length);
    // Compares whole vectors, so a single stray byte in the text or guard area fails.
    EXPECT_EQ(std::vector<char>(host.text1.size(), kUntouched), host.text1);
    EXPECT_EQ(std::vector<char>(host.text2.size(), kUntouched), host.text2);
    host.ExpectEntriesUntouchedFrom(0);
  }
}

TEST(MemoRootExport, ExWritesNoMoreEntriesThanItsCapacity) {
  const Bytes table = Cat({TableEntry(0, 1, 0, 1), TableEntry(0, 2, 0, 2), TableEntry(0, 3, 0, 3),
                           TableEntry(0, 4, 0, 4)});
  TempFile movie(MemoMovie({Root(4, table)}));
  // Covers no room, part of the table and an exact fit; with capacity 2, entries 0 and 1 become 1
  // and 2, and entry 2 onwards keeps its marker.
  for (uint32_t capacity : {0u, 2u, 4u}) {
    SCOPED_TRACE(capacity);
    RootHost host;

    EXPECT_EQ(0, host.CallEx(movie.c_str(), capacity));

    EXPECT_EQ(4, host.itemCount) << "the count is the file's, whatever the capacity";
    for (uint32_t i = 0; i < capacity; ++i) {
      EXPECT_EQ(static_cast<int16_t>(i + 1), host.entries[i].primary);
    }
    host.ExpectEntriesUntouchedFrom(capacity);
  }
}

// ---- GetAVIZMetaRootFileBC --------------------------------------------------

// The host's buffer and offsets with guard room, and a file object that
// counts the walks.
struct ChainHost {
  // length starts as the capacity because the export reads it as the buffer size and then
  // overwrites it with the length of the block.
  explicit ChainHost(uint32_t capacity, size_t offsetEntries = 8)
      : capacity(capacity),
        length(capacity),
        buffer(capacity + kGuard, kUntouched),
        offsets(offsetEntries + kGuard, kOffsetUntouched) {}

  // The file object stands in for the walk's file only while this scope lasts, and its counters
  // remain readable afterwards. A second call on the same host would take the previous block
  // length as its capacity and add to the old counts, so make a new host for each call.
  int32_t Call(const char* path, uint16_t firstItem) {
    ScopedWalkFile use(file);
    return GetAVIZMetaRootFileBC(path, &firstItem, &fieldCount, buffer.data(), &length,
                                 offsets.data());
  }
  int32_t CallEx(const char* path, uint16_t firstItem, uint32_t offsetCapacity) {
    ScopedWalkFile use(file);
    return GetAVIZMetaRootFileBCEx(path, &firstItem, &fieldCount, buffer.data(), &length,
                                   offsets.data(), offsetCapacity);
  }
  // The block is exactly `block`, nothing after it in buffer is touched, the
  // offsets are exactly `expected` and none after them is touched.
  void Expect(const std::string& block, const std::vector<uint32_t>& expected) const {
    ExpectBlock(block);
    for (size_t i = 0; i < offsets.size(); ++i) {
      EXPECT_EQ(i < expected.size() ? expected[i] : kOffsetUntouched, offsets[i]) << "offset " << i;
    }
  }

  // The block is exactly `block`, and nothing after it in buffer is touched.
  void ExpectBlock(const std::string& block) const {
    EXPECT_EQ(block, std::string(buffer.data(), block.size()));
    for (size_t b = block.size(); b < buffer.size(); ++b) {
      EXPECT_EQ(kUntouched, buffer[b]) << "byte " << b;
    }
  }

  uint32_t capacity;
  uint16_t fieldCount = 0x7777;
  uint32_t length;
  std::vector<char> buffer;
  std::vector<uint32_t> offsets;
  FaultFile file;
};

TEST(BarcodeChainExport, JoinsTheItemsOfAChainIntoOneBlock) {
  const Bytes abcHello = Barcode2D({"abc", "hello"});
  const Bytes xy = Barcode2D({"xy"});
  struct Case {
    const char* name;
    std::vector<Bytes> segments;
    uint16_t firstItem;
    uint32_t capacity;
    // The bytes expected in the buffer, which can be more than the reported length below when a
    // later item fails.
    std::string block;
    uint32_t length;
    uint16_t fieldCount;
    std::vector<uint32_t> offsets;
    uint32_t walks;
  };
  // A cut keeps room for the closing NUL. At capacity 9, "abc" and its NUL take 4 bytes, leaving 5
  // for "hell" and a NUL; at 12, the first item takes 10, leaving 2 for "x" and a NUL. An item of
  // no fields adds a byte but no count, so the next item's offset goes into the same slot. In the
  // failing walk, "xy" and its NUL sit at bytes 10 to 12 and offsets 0 and 3 are stored, yet the
  // totals stay at 10 and 2.
  const Case cases[] = {
      {"a chain of one", {Root(1), Item(abcHello)}, 1, 100, S("abc\0hello\0", 10), 10, 2,
       {0, 4}, 1},
      {"a chain of two: offsets count from each item's start",
       {Root(2), Item(abcHello, 2), Item(xy)}, 1, 100, S("abc\0hello\0xy\0", 13), 13, 3,
       {0, 4, 0}, 2},
      {"a chain that starts at item 2", {Root(2), Item(abcHello, 2), Item(xy)}, 2, 100,
       S("xy\0", 3), 3, 1, {0}, 1},
      {"a chain that leads back ends at the repeat",
       {Root(2), Item(Barcode2D({"a"}), 2), Item(Barcode2D({"b"}), 1)}, 1, 100, S("a\0b\0", 4),
       4, 2, {0, 0}, 2},
      {"an item naming itself", {Root(1), Item(Barcode2D({"a"}), 1)}, 1, 100, S("a\0", 2), 2, 1,
       {0}, 1},
      {"an item of no fields adds one empty string",
       {Root(2), Item(Barcode2D({}), 2), Item(xy)}, 1, 100, S("\0xy\0", 4), 4, 1, {0}, 2},
      {"the first item fills the capacity: the chain is not followed",
       {Root(2), Item(abcHello, 2), Item(xy)}, 1, 9, S("abc\0hell\0", 9), 9, 2, {0, 4}, 1},
      {"the second item is cut at the capacity", {Root(2), Item(abcHello, 2), Item(xy)}, 1, 12,
       S("abc\0hello\0x\0", 12), 12, 3, {0, 4, 0}, 2},
      // What the failing item stored lies beyond the totals, uncounted.
      {"a failing walk ends the chain with the earlier totals",
       {Root(2), Item(abcHello, 2), Item(Barcode2D({"xy", BarcodeField::Lying("9", "z")}))}, 1,
       100, S("abc\0hello\0xy\0", 13), 10, 2, {0, 4, 0, 3}, 2},
      {"a walk failing before any field",
       {Root(2), Item(abcHello, 2), MemoSegment(MemoItemBody(xy, 1000))}, 1, 100,
       S("abc\0hello\0", 10), 10, 2, {0, 4}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile movie(MemoMovie(c.segments));
    ChainHost host(c.capacity);

    EXPECT_EQ(0, host.Call(movie.c_str(), c.firstItem));

    EXPECT_EQ(c.length, host.length);
    EXPECT_EQ(c.fieldCount, host.fieldCount);
    host.Expect(c.block, c.offsets);
    // A repeated item number is recognised without opening the file again: the chain 1, 2, 1 costs
    // two walks.
    EXPECT_EQ(c.walks, host.file.openCalls) << "one walk per item";
  }
}

// The memo's "JUNK" chunk ends right after the memo's sub-tag, so the memo
// runs past it: every walk of the chain must find the memo where the first
// one did, and read the chain 2 -> 3 (no fields) -> 1 -> 1 to its end.
TEST(BarcodeChainExport, ReadsAChainInAMemoThatRunsPastItsJunk) {
  struct Case {
    uint16_t firstItem;
    std::string block;
    uint16_t fieldCount;
    std::vector<uint32_t> offsets;
    uint32_t walks;
  };
  // Starting at 2, the items give 2 bytes, then 1 for the item of no fields, then 4, which makes 7
  // bytes from three walks but only 2 fields. The later starting points give the tail of that same
  // block.
  const Case cases[] = {
      {2, S("4\0\0,,b\0", 7), 2, {0, 0}, 3},
      {3, S("\0,,b\0", 5), 1, {0}, 2},
      {1, S(",,b\0", 4), 1, {0}, 1},
  };
  TempFile movie(MemoPastItsJunk());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstItem);
    ChainHost host(9);
    EXPECT_EQ(0, host.Call(movie.c_str(), c.firstItem));
    EXPECT_EQ(c.block.size(), host.length);
    EXPECT_EQ(c.fieldCount, host.fieldCount);
    host.Expect(c.block, c.offsets);
    EXPECT_EQ(c.walks, host.file.openCalls);
  }
}

TEST(BarcodeChainExport, FirstItemNotFoundGivesTheCapacityAndAnUntouchedBuffer) {
  struct Case {
    const char* name;
    Bytes movie;
    uint16_t firstItem;
  };
  // The last case has the requested item, but its data is not a barcode record; it must end like
  // an item that is absent.
  const Case cases[] = {
      {"no memo chunk", Avi({Junk({UserComment(kAscii, "comment")})}), 1},
      {"fewer item segments than the number", MemoMovie({Root(1), Item(Barcode2D({"abc"}))}), 2},
      {"no barcode record", MemoMovie({Root(1), Item(Str("QRCODE,1,3,abc"))}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile movie(c.movie);
    ChainHost host(50);

    EXPECT_EQ(0, host.Call(movie.c_str(), c.firstItem));

    EXPECT_EQ(0, host.fieldCount);
    // The length still equals the capacity although nothing was written, so a host cannot take it
    // alone as the size of a valid block.
    EXPECT_EQ(50u, host.length);
    host.Expect("", {});
  }
}

TEST(BarcodeChainExport, NothingToReadSetsBothTotalsToZero) {
  TempFile movie(MemoMovie({Root(1), Item(Barcode2D({"abc"}))}));
  const std::string missing = MissingPath();
  struct Case {
    const char* name;
    const char* path;
    uint16_t firstItem;
    uint32_t capacity;
    uint32_t walks;
  };
  // A first item of 0 or a capacity of 0 is turned away before the file is opened. The missing
  // path counts one walk because the attempt to open it is counted.
  const Case cases[] = {
      {"first item 0", movie.c_str(), 0, 100, 0},
      {"capacity 0", movie.c_str(), 1, 0, 0},
      {"a path that names no file", missing.c_str(), 1, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainHost host(c.capacity);

    EXPECT_EQ(0, host.Call(c.path, c.firstItem));

    EXPECT_EQ(0, host.fieldCount);
    EXPECT_EQ(0u, host.length);
    // With capacity 0 the buffer still has its guard bytes, so even a lone NUL written there would
    // show.
    host.Expect("", {});
    EXPECT_EQ(c.walks, host.file.openCalls);
  }
}

TEST(BarcodeChainExport, ExWritesNoMoreOffsetsThanItsCapacity) {
  TempFile movie(
      MemoMovie({Root(2), Item(Barcode2D({"abc", "hello"}), 2), Item(Barcode2D({"xy"}))}));
  const std::vector<uint32_t> all = {0, 4, 0};
  for (uint32_t offsetCapacity : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(offsetCapacity);
    ChainHost host(100);

    EXPECT_EQ(0, host.CallEx(movie.c_str(), 1, offsetCapacity));

    EXPECT_EQ(13u, host.length) << "fields beyond the capacity are still laid out";
    EXPECT_EQ(3, host.fieldCount);
    // Only the offsets are limited: capacity 2 stores 0 and 4 and drops the third, while the block
    // remains complete.
    host.Expect(S("abc\0hello\0xy\0", 13),
                std::vector<uint32_t>(all.begin(), all.begin() + offsetCapacity));
  }
}

// fieldCount counts in 16 bits, and so does GetAVIZMetaStringInfo: the chain
// ends before an item whose fields would take the total past 65,535, with
// the totals and the buffer as the item before left them.
TEST(BarcodeChainExport, EndsBeforeAnItemThatWouldTakeTheFieldCountPast65535) {
  // A record that declares many fields and holds none: one offset, no bytes.
  auto Declaring = [](uint32_t fields, uint16_t next) {
    // The second argument replaces the field count written in the record, so large totals need no
    // large movie.
    return Item(Barcode2D({}, std::to_string(fields)), next);
  };
  const Bytes ab = Barcode2D({"ab"}), abcd = Barcode2D({"ab", "cd"});
  struct Case {
    const char* name;
    std::vector<Bytes> segments;
    std::string block;
    uint16_t fieldCount;
    std::vector<uint32_t> offsetsAt;  // the offsets written (each 0), by index
    uint32_t walks;
  };
  // The limit is checked on the sum: 65534 + 2 and 30000 + 30000 + 5536 both give 65536 and are
  // refused, while 65534 + 1 is accepted. An item has to be walked before its count is known, so
  // the refused one is included in walks. In the last case the third item would fit after 65000,
  // but the chain has already ended at the second.
  const Case cases[] = {
      {"one field past: the second item is not laid out",
       {Root(2), Declaring(65534, 2), Item(abcd, 0)}, S("\0", 1), 65534, {0}, 2},
      {"exactly 65,535", {Root(2), Declaring(65534, 2), Item(ab, 0)}, S("\0ab\0", 4), 65535,
       {0, 65534}, 2},
      {"an item of no fields after 65,535", {Root(2), Declaring(65535, 2), Item(Barcode2D({}))},
       S("\0\0", 2), 65535, {0}, 2},
      {"the third item passes it",
       {Root(3), Declaring(30000, 2), Declaring(30000, 3), Declaring(5536, 0)}, S("\0\0", 2),
       60000, {0, 30000}, 3},
      {"one item past it, the chain going on behind it",
       {Root(3), Declaring(65000, 2), Declaring(600, 3), Item(ab, 0)}, S("\0", 1), 65000, {0},
       2},
  };
  for (const Case& c : cases) {
    for (uint32_t offsetCapacity : {AVIMEMO_MAX_FIELD_OFFSETS, 1u}) {
      // The offset capacity also selects the export: 1 means the Ex form, the other value the
      // plain one, which is given no capacity and may write up to index 65534 here.
      const bool ex = offsetCapacity == 1;
      SCOPED_TRACE(std::string(c.name) + (ex ? ", Ex with one offset" : ""));
      TempFile movie(MemoMovie(c.segments));
      // One offset for every field the chain declares, as the host provides.
      ChainHost host(100, AVIMEMO_MAX_FIELD_OFFSETS);

      EXPECT_EQ(0, ex ? host.CallEx(movie.c_str(), 1, offsetCapacity)
                      : host.Call(movie.c_str(), 1));

      EXPECT_EQ(c.fieldCount, host.fieldCount);
      EXPECT_EQ(c.block.size(), host.length);
      std::vector<uint32_t> offsets(host.offsets.size(), kOffsetUntouched);
      // Offsets at or beyond the capacity stay at the marker; with one offset, the entry expected
      // at 65534 is dropped while the totals do not change.
      for (uint32_t at : c.offsetsAt)
        if (at < offsetCapacity) offsets[at] = 0;
      EXPECT_EQ(offsets, host.offsets);
      host.ExpectBlock(c.block);
      EXPECT_EQ(c.walks, host.file.openCalls);
    }
  }
}

// ---- GetAVIZMetaStringInfo --------------------------------------------------

TEST(StringInfoExport, PicksTheStringOfThatNumber) {
  const std::string abcHello = S("abc\0hello\0", 10);
  struct Case {
    const char* name;
    std::string block;  // its size is the block length given
    uint16_t k;
    int32_t result;
    std::string string;
  };
  // Strings are numbered from 1 and end at a NUL or at the end of the block. A NUL that is the
  // last byte opens no further string, but one followed by more bytes does, so "a\0\0b" has an
  // empty second string. That case returns 0 with length 0, which differs from AVIMEMO_NO_STRING.
  const Case cases[] = {
      {"k 1", abcHello, 1, 0, "abc"},
      {"k 0 counts as 1", abcHello, 0, 0, "abc"},
      {"k 2", abcHello, 2, 0, "hello"},
      {"k 3: the second NUL is the last byte", abcHello, 3, AVIMEMO_NO_STRING, ""},
      {"k far beyond", abcHello, 65535, AVIMEMO_NO_STRING, ""},
      {"an empty string between two NULs", S("a\0\0b", 4), 2, 0, ""},
      {"the string after it", S("a\0\0b", 4), 3, 0, "b"},
      {"a last string without NUL ends at the block's end", S("abc\0hel", 7), 2, 0, "hel"},
      {"a block without any NUL", "abcdef", 1, 0, "abcdef"},
      {"the block length ends a string early", S("abc\0hello\0", 6), 2, 0, "he"},
      {"n 0, k 0", "", 0, AVIMEMO_NO_STRING, ""},
      {"n 0, k 1", "", 1, AVIMEMO_NO_STRING, ""},
      {"n 0, k 2", "", 2, AVIMEMO_NO_STRING, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A block of exactly its length: a search that runs past it shows under
    // the address sanitizer.
    std::vector<char> block(c.block.begin(), c.block.end());
    // For an empty block the vector's data pointer may be null, so a length of 0 has to be
    // answered without reading a byte.
    const uint16_t n = static_cast<uint16_t>(block.size());
    // The export is not told the size of dest; 32 bytes leaves ample room behind the longest
    // expected string, the 6 characters of "abcdef".
    std::vector<char> dest(32, kUntouched);
    uint16_t stringLength = 0x7777;

    EXPECT_EQ(c.result, GetAVIZMetaStringInfo(block.data(), &n, &c.k, dest.data(), &stringLength));

    if (c.result == 0) {
      EXPECT_EQ(c.string.size(), stringLength);
      EXPECT_EQ(c.string, std::string(dest.data(), c.string.size()));
      EXPECT_EQ(kUntouched, dest[c.string.size()]) << "no NUL added";
    } else {
      // When there is no such string, the length keeps its old value, so a host must look at the
      // result before using it.
      EXPECT_EQ(0x7777, stringLength);
      EXPECT_EQ(kUntouched, dest[0]);
    }
  }
}

}  // namespace
}  // namespace avimemo_test
