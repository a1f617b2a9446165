// The memo root segment reader: item count, character code, two capped
// texts, a passed-over field and the item table, read into the host's
// variables; or, without a request, the segment passed over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "chunks/char_code.h"
#include "core/request.h"
#include "core/status.h"
#include "fault_file.h"
#include "memo/memo_root.h"
#include "riffkit.h"
#include "segment_file.h"
#include "temp_file.h"
#include "test_seams.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using namespace riffkit;

// Runs ReadMemoRoot on root segments built in memory, then checks the host's variables, the
// pending counter and what was done to the file. RootHost hands the reader pointers to its own
// preset members, and RootFile supplies the cursor and the payload counters. The file records its
// reads and seeks, so a field that was read can be told from one that was passed over. A served
// request takes pending from 1 to 0; a refusal, a failure or a run without a request leaves it at
// 1.
constexpr uint8_t kUntouched = 0xEE;
constexpr int16_t kEntryUntouched = 0x5A5A;
// The largest item count used here is 6, so the slot after the last expected entry still exists
// and can be checked for its preset.
constexpr size_t kEntrySlots = 16;

// The host's seven variables with room beyond the documented sizes, all
// preset, so that what the reader wrote and what it left can be told apart.
struct RootHost {
  uint16_t itemCount = 0xAAAA;
  int16_t charCode = -99;
  uint16_t text1Length = 0xBBBB;
  uint16_t text2Length = 0xCCCC;
  // The 16 spare bytes keep text1[kMemoTextCap] inside the vector, so a text stored at the full
  // cap can still be checked for a stray byte after it.
  std::vector<uint8_t> text1 = std::vector<uint8_t>(kMemoTextCap + 16, kUntouched);
  std::vector<uint8_t> text2 = std::vector<uint8_t>(kMemoTextCap + 16, kUntouched);
  std::vector<ItemEntry> entries =
      std::vector<ItemEntry>(kEntrySlots, ItemEntry{kEntryUntouched, kEntryUntouched});
  MemoRootTarget target{};
  ChunkRequest request{};

  // The target keeps pointers into this very object, so a copied RootHost would still have its
  // results written to the original, and the vectors must not be resized afterwards.
  RootHost() {
    target = {&itemCount, &charCode, &text1Length, text1.data(), &text2Length, text2.data(),
              entries.data(), kEntrySlots};
    request = ChunkRequest{REQ_MEMO_ROOT, &target};
  }
  // Uses whatever length the reader left, so it suits only texts that were stored: after a failed
  // read text1Length can be 60000 with nothing behind it, and the failure test then looks at
  // text1[0] instead.
  std::string Text1() const { return std::string(text1.begin(), text1.begin() + text1Length); }
  std::string Text2() const { return std::string(text2.begin(), text2.begin() + text2Length); }
  bool EntryUntouched(size_t i) const {
    return entries[i].primary == kEntryUntouched && entries[i].secondary == kEntryUntouched;
  }
};

// The root segment at the start of a file, then bytes that are not part of
// it: the memo payload is the segment and the RIFF body ends with the file.
struct RootFile : SegmentFile {
  // The RIFF body gets 12 bytes beyond the segment, as many as the trailing text, so a reader that
  // stops exactly at the segment's end leaves riffRemaining at 12.
  explicit RootFile(const Bytes& segment) : SegmentFile(segment, "AFTERTHEROOT", 12) {}
  Status Read(RootHost* host) {
    return Run([&](avimemo::Cursor& c) { return ReadMemoRoot(c, host ? &host->target : nullptr, &pending); });
  }
};

Bytes Root(const Bytes& body, const Segment& header = Segment().Lead(1)) {
  return MemoSegment(body, header);
}

// A root body of no items with the given texts.
Bytes TextsOnly(std::string_view text1, std::string_view text2) {
  return MemoRootBody(0, kAscii, text1, text2, {}, {});
}

TEST(MemoRootReader, StoresEveryFieldAndConsumesTheSegmentExactly) {
  const Bytes table = Cat({TableEntry(0, 7, 0, 9), TableEntry(0, 0xFE, 0, 0x7F)});
  // The explicit length 8 keeps the NUL; a view made from the bare literal would end after "Har".
  // The four extension bytes move the body from byte 20 to byte 24, so a reader that ignored the
  // header length would take them for fields.
  RootFile f(Root(MemoRootBody(2, kSjis, std::string_view("Har\0bour", 8), "dawn",
                               Str("PASSED"), table),
                  Segment().Lead(1).Extension(Str("XTRA"))));
  RootHost host;

  ASSERT_EQ(ST_OK, f.Read(&host));

  EXPECT_EQ(2, host.itemCount);
  EXPECT_EQ(CC_SJIS, host.charCode);
  EXPECT_EQ(std::string("Har\0bour", 8), host.Text1()) << "NUL bytes inside a text are kept";
  EXPECT_EQ(kUntouched, host.text1[8]) << "no NUL added";
  EXPECT_EQ("dawn", host.Text2());
  EXPECT_EQ(kUntouched, host.text2[4]);
  EXPECT_EQ(7, host.entries[0].primary);
  EXPECT_EQ(9, host.entries[0].secondary);
  EXPECT_EQ(-2, host.entries[1].primary);
  EXPECT_EQ(127, host.entries[1].secondary);
  EXPECT_TRUE(host.EntryUntouched(2));
  EXPECT_EQ(0u, f.pending);
  EXPECT_EQ(0u, f.memoRemaining);
  EXPECT_EQ(12u, f.riffRemaining);
  EXPECT_EQ(f.size, f.file.GetPosition());
  EXPECT_TRUE(f.file.IsOpen());
}

TEST(MemoRootReader, WithoutRequestReadsTheHeaderAndSeeksOverTheRest) {
  struct Case {
    const char* name;
    Bytes segment;
    std::vector<int64_t> seeks;
  };
  // L does not count its own two bytes, so L 100 is a segment of 102. With H 10 the header takes
  // 20 bytes and 82 remain; with H 14 it ends at byte 24, which gives a seek of 4 over the
  // extension and one of 78 over the body.
  const Case cases[] = {
      {"L 100, H 10", Root(Fill(82, 0x11)), {82}},
      {"L 100, H 14", Root(Fill(78, 0x11), Segment().Lead(1).Extension(Fill(4, 0x22))), {4, 78}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootFile f(c.segment);
    ASSERT_EQ(102u, f.size);

    ASSERT_EQ(ST_OK, f.Read(nullptr));

    EXPECT_EQ(std::vector<uint32_t>{20}, f.file.readSizes);
    EXPECT_EQ(c.seeks, f.file.seekOffsets);
    EXPECT_EQ(0u, f.memoRemaining) << "the counter drops by 102";
    EXPECT_EQ(12u, f.riffRemaining);
    EXPECT_EQ(102u, f.file.GetPosition());
    EXPECT_EQ(1u, f.pending);
  }
}

TEST(MemoRootReader, TextsAreStoredUpToTheirCapAndOnlyThatIsRead) {
  const std::string long1 = std::string(2040, 'a') + "TRUNCATE" + std::string(952, 'z');
  ASSERT_EQ(3000u, long1.size());
  struct Case {
    const char* name;
    std::string text1;
    std::string text2;
  };
  const Case cases[] = {
      {"T1 2: an empty first text", "", "second"},
      {"a 3000-byte first text", long1, "second"},
      {"a second text of exactly the cap", "x", std::string(kMemoTextCap, 'q')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootFile f(Root(TextsOnly(c.text1, c.text2)));
    RootHost host;

    ASSERT_EQ(ST_OK, f.Read(&host));

    const std::string stored1 = c.text1.substr(0, kMemoTextCap);
    EXPECT_EQ(stored1.size(), host.text1Length);
    EXPECT_EQ(stored1, host.Text1());
    EXPECT_EQ(kUntouched, host.text1[stored1.size()]);
    EXPECT_EQ(c.text2.size(), host.text2Length);
    EXPECT_EQ(c.text2, host.Text2()) << "the next field follows the whole first text";
    EXPECT_EQ(kUntouched, host.text2[c.text2.size()]);
    // Each text is one read of what is stored of it; the rest of a longer
    // one is passed over with one seek.
    if (!c.text1.empty()) {
      EXPECT_EQ(1, std::count(f.file.readSizes.begin(), f.file.readSizes.end(),
                              static_cast<uint32_t>(stored1.size())));
      // This is 0 for a text within the cap, and then no seek of length 0 may be recorded either.
      const int64_t rest = static_cast<int64_t>(c.text1.size() - stored1.size());
      EXPECT_EQ(rest != 0 ? 1 : 0,
                std::count(f.file.seekOffsets.begin(), f.file.seekOffsets.end(), rest));
    }
    // The 64 covers what is not text: 20 header bytes and 26 bytes of other fields, 46 in all.
    EXPECT_LE(f.file.bytesRead, 2 * kMemoTextCap + 64);
    EXPECT_EQ(f.size, f.file.GetPosition());
    EXPECT_EQ(0u, f.pending);
  }
}

TEST(MemoRootReader, CharacterCodeNamesMatchOnAllEightBytes) {
  struct Case {
    std::string_view name;
    int16_t code;
  };
  // An unknown code is not an error: it gives CC_OTHER with ST_OK. The lower-case name rules out a
  // comparison that ignores case, and S-JIS with an X in the eighth byte would pass one that
  // stopped at the first NUL.
  const Case cases[] = {
      {kAscii, CC_ASCII},
      {kJis, CC_JIS},
      {kUnicode, CC_UNICODE},
      {kSjis, CC_SJIS},
      {kLatin1, CC_8859_1},
      {std::string_view("\0\0\0\0\0\0\0\0", 8), CC_OTHER},
      {std::string_view("ascii\0\0\0", 8), CC_OTHER},
      {std::string_view("ASCII   ", 8), CC_OTHER},
      {std::string_view("S-JIS\0\0X", 8), CC_OTHER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    RootFile f(Root(MemoRootBody(0, c.name, "", "", {}, {})));
    RootHost host;
    ASSERT_EQ(ST_OK, f.Read(&host));
    EXPECT_EQ(c.code, host.charCode);
  }
}

TEST(MemoRootReader, ItemEntriesComeFromWholeTableEntriesAndTheCount) {
  using E = ItemEntry;
  const Bytes five = Cat({TableEntry(0x00, 0xFF, 0x00, 0x05), TableEntry(0x00, 0x03, 0x01, 0x09),
                          TableEntry(0x01, 0x03, 0x00, 0x09), TableEntry(0x00, 0x80, 0x00, 0x80),
                          TableEntry(0x00, 0x7F, 0xFF, 0x7F)});
  // 00 FF 00 05 gives -1 and 5, since the second and fourth bytes are signed. In 00 03 01 09 the
  // third byte is not 0, so the secondary value is 255 whatever the fourth byte holds. A nonzero
  // first byte, as in 01 03 00 09, turns the whole entry into 0, 0.
  const std::vector<E> fiveDecoded = {{-1, 5}, {3, 255}, {0, 0}, {-128, -128}, {127, 255}};
  struct Case {
    const char* name;
    uint16_t count;
    Bytes table;
    std::vector<E> expected;
  };
  // Only whole four-byte entries count: 22 table bytes give five and leave two over, and 8 bytes
  // give two. Items the count promises beyond those are set to 0, 0 instead of keeping the host's
  // old values.
  const Case cases[] = {
      {"C 6, five entries and two stray bytes: the sixth is 0, 0", 6,
       Cat({five, Bytes{0x00, 0x44}}),
       {fiveDecoded[0], fiveDecoded[1], fiveDecoded[2], fiveDecoded[3], fiveDecoded[4], {0, 0}}},
      {"C 3, table size 8: entry 2 is 0, 0", 3,
       Cat({TableEntry(0, 1, 0, 2), TableEntry(0, 3, 0, 4)}), {{1, 2}, {3, 4}, {0, 0}}},
      {"C 1: entries beyond the count are ignored", 1, five, {fiveDecoded[0]}},
      {"C 0: the table is read, no entry written", 0, five, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootFile f(Root(MemoRootBody(c.count, kAscii, "t", "u", {}, c.table)));
    RootHost host;

    ASSERT_EQ(ST_OK, f.Read(&host));

    EXPECT_EQ(c.count, host.itemCount);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(c.expected[i].primary, host.entries[i].primary) << "entry " << i;
      EXPECT_EQ(c.expected[i].secondary, host.entries[i].secondary) << "entry " << i;
    }
    EXPECT_TRUE(host.EntryUntouched(c.expected.size()));
    EXPECT_EQ(0u, f.pending) << "served whatever the count";
    EXPECT_EQ(f.size, f.file.GetPosition()) << "the whole table is consumed";
  }
}

TEST(MemoRootReader, PassedOverFieldBeyondTheRiffBodyIsRefusedWithTheFileOpen) {
  struct Case {
    const char* name;
    uint16_t k;
  };
  // 1002 asks for more than the table and the 12 trailing bytes can supply. 0 and 1 are too small
  // for a length that counts its own two bytes, and are refused too, not taken for an empty field.
  const Case cases[] = {
      {"a count larger than what is left", 1002},
      {"K 0", 0},
      {"K 1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootLengths lie;
    lie.k = c.k;
    RootFile f(Root(MemoRootBody(2, kUnicode, "one", "two", {}, TableEntry(0, 1, 0, 1), lie)));
    RootHost host;

    // A real shortage of memory gives the same status. The file tells the two apart: here it stays
    // open, while a failed allocation closes it.
    EXPECT_EQ(ST_ALLOC_FAILED, f.Read(&host));

    EXPECT_TRUE(f.file.IsOpen());
    EXPECT_EQ(0u, f.file.seekCalls);
    EXPECT_EQ(2, host.itemCount);
    EXPECT_EQ(CC_UNICODE, host.charCode);
    EXPECT_EQ("one", host.Text1());
    EXPECT_EQ("two", host.Text2());
    EXPECT_TRUE(host.EntryUntouched(0)) << "the table is not read";
    EXPECT_EQ(1u, f.pending);
  }
}

TEST(MemoRootReader, AllZeroHeaderIsRefusedBeforeAnythingElseIsRead) {
  // Twenty zero bytes make both L and H 0. A complete body follows, so a reader that carried on
  // would find valid fields and write them to the host.
  const Bytes segment =
      Cat({Fill(20), MemoRootBody(1, kAscii, "t", "u", {}, TableEntry(0, 1, 0, 1))});
  for (bool withRequest : {false, true}) {
    SCOPED_TRACE(withRequest ? "with a request" : "passed over");
    RootFile f(segment);
    RootHost host;

    EXPECT_EQ(ST_ALLOC_FAILED, f.Read(withRequest ? &host : nullptr));

    EXPECT_EQ(std::vector<uint32_t>{20}, f.file.readSizes);
    EXPECT_EQ(0u, f.file.seekCalls);
    EXPECT_TRUE(f.file.IsOpen());
    EXPECT_EQ(f.size, f.memoRemaining) << "the chunk counter is not lowered";
    EXPECT_EQ(0xAAAA, host.itemCount);
    EXPECT_EQ(1u, f.pending);
  }
}

TEST(MemoRootReader, FieldsRunningPastTheSegmentLeaveNothingOfItToPassOver) {
  // L says 30, but the fields take 2 + 18 + 14 + "t" + 4 + "u" + 4 + 4.
  const Bytes body = MemoRootBody(0, kAscii, "t", "u", {}, {});
  // The fields end at byte 48, but L 30 puts the end of the segment at byte 32. Unsigned, 32 - 48
  // would wrap to a huge distance, so the remainder has to count as 0.
  RootFile f(Root(body, Segment().Lead(1).Length(30)));
  RootHost host;

  ASSERT_EQ(ST_OK, f.Read(&host));

  EXPECT_EQ(0u, f.pending);
  EXPECT_EQ(f.size, f.file.GetPosition()) << "the next segment begins after the last field";
  EXPECT_EQ(0u, f.file.seekCalls);
}

TEST(MemoRootReader, FailuresCloseTheFileAndKeepWhatWasWritten) {
  const Bytes twoTexts = MemoRootBody(1, kAscii, "one", "two", {}, TableEntry(0, 1, 0, 1));
  RootLengths longFirst;
  // A length field counts its own two bytes, so 60002 declares a text of 60000, far more than the
  // file holds.
  longFirst.t1 = 60002;
  RootLengths longTable;
  longTable.n = 60002;
  struct Case {
    const char* name;
    Bytes segment;
    // The number of the scratch allocation that is made to fail, counted from 1. The first text
    // takes the first and the table the third, so a change in how often the reader allocates
    // shifts these cases.
    uint64_t failAllocation;  // 0: none
    Status status;
    uint16_t text1Length;     // as the host sees it afterwards
    bool textsStored;
  };
  const Case cases[] = {
      {"the file ends inside the first text",
       Root(MemoRootBody(1, kAscii, "short", "", {}, {}, longFirst)), 0, ST_READ_FAILED, 60000,
       false},
      {"the file ends inside the table",
       Root(MemoRootBody(1, kAscii, "one", "two", {}, {}, longTable)), 0, ST_READ_FAILED, 3,
       true},
      {"no memory for the first text", Root(twoTexts), 1, ST_ALLOC_FAILED, 3, false},
      {"no memory for the table", Root(twoTexts), 3, ST_ALLOC_FAILED, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootFile f(c.segment);
    // The memo payload claims to be far larger than the file: only the
    // file's own length stands between a lying size and an allocation.
    f.memoRemaining = 0x7FFFFFFFu;
    f.riffRemaining = 0x7FFFFFFFu;
    RootHost host;
    // Arms the failure and clears the statistics, so it has to come before the read they are to
    // describe.
    ScratchTestReset(c.failAllocation);

    EXPECT_EQ(c.status, f.Read(&host));

    // The peak must be checked before the next reset clears it. Allocating either declared size of
    // 60000 would break this limit.
    EXPECT_LT(ScratchTestStats().bytesPeak, 4096u) << "no allocation of a declared size";
    ScratchTestReset(0);
    EXPECT_TRUE(f.file.ClosedAtEnd());
    EXPECT_EQ(1, host.itemCount);
    EXPECT_EQ(CC_ASCII, host.charCode);
    EXPECT_EQ(c.text1Length, host.text1Length) << "the declared length stays when unstored";
    if (c.textsStored) {
      EXPECT_EQ("one", host.Text1());
      EXPECT_EQ("two", host.Text2());
    } else {
      EXPECT_EQ(kUntouched, host.text1[0]);
      EXPECT_EQ(0xCCCC, host.text2Length);
    }
    EXPECT_TRUE(host.EntryUntouched(0));
    EXPECT_EQ(1u, f.pending);
  }
}

}  // namespace
}  // namespace avimemo_test
