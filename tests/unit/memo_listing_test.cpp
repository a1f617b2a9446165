// The memo listing that the tool shows: the root record as its export gives
// it, and every item as the walk for that item alone would read it, in two
// walks of the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "listing_reference.h"
#include "memory_file.h"
#include "api/memo_listing.h"
#include "core/byte_order.h"
#include "fault_file.h"
#include "riffkit.h"
#include "sweep_exports.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace riffkit;
using avimemo::ListMemo;
using avimemo::MemoListing;
using avimemo::Status;

Bytes Root(uint16_t items, const Bytes& table = {}) {
  return MemoSegment(MemoRootBody(items, kAscii, "Harbour", "at dawn", Str("skip"), table),
                     Segment().Lead(1));
}
Bytes Item(const Bytes& data, uint16_t next = 0, Segment header = {}) {
  return MemoSegment(MemoItemBody(data), header.Next(next));
}
// cutShort: the top-level chunk after the private area declares more than
// the file holds, so that a walk that goes on past the memo's end ends in
// ST_READ_FAILED.
Bytes MemoMovie(const std::vector<Bytes>& segments, bool cutShort = false) {
  return Avi({List("hdrl", {Avih()}),
              Junk({UserComment(kAscii, "comment"), Memo(segments), MakerNote("note")}),
              ChunkSized("idx1", cutShort ? 4096 : 16, Fill(16))});
}

struct Listed {
  uint16_t nextItem;
  std::optional<std::vector<std::string>> fields;  // laid out, with these fields
  uint16_t fieldCount;
  bool overran;
};

TEST(MemoListing, ListsEachItemAsTheWalkForItAloneWouldReadIt) {
  const Bytes one = Item(Barcode2D({"abc", "hello"}), 2);
  struct Case {
    const char* name;
    Bytes movie;
    Status status;
    bool hasRoot;
    std::vector<Listed> items;
  };
  const Case cases[] = {
      {"barcode records of both names and a plain block",
       MemoMovie({Root(3), one, Item(BarcodeMode3({"x,y"}), 3), Item(Str("PLAIN"))}),
       avimemo::ST_OK,
       true,
       {{2, {{"abc", "hello"}}, 2, false}, {3, {{"x,y"}}, 1, false}, {0, std::nullopt, 0, false}}},
      {"a record that ends early lists the fields begun",
       MemoMovie({Root(1), Item(Barcode2D({"abc", "hello"}, "3"))}),
       avimemo::ST_OK,
       true,
       {{0, {{"abc", "hello"}}, 3, false}}},
      {"fields holding NULs and an empty field",
       MemoMovie({Root(1), Item(Barcode2D({std::string("a\0b", 3), "", "c"}))}),
       avimemo::ST_OK,
       true,
       {{0, {{std::string("a\0b", 3), "", "c"}}, 3, false}}},
      {"the root declares more items than the memo holds",
       MemoMovie({Root(3), one}), avimemo::ST_OK, true, {{2, {{"abc", "hello"}}, 2, false}}},
      {"the root declares fewer items than the memo holds",
       MemoMovie({Root(1), one, Item(Str("two"))}), avimemo::ST_OK, true,
       {{2, {{"abc", "hello"}}, 2, false}}},
      {"no items declared", MemoMovie({Root(0), one}), avimemo::ST_OK, true, {}},
      {"a segment that runs past the payload is the last item",
       MemoMovie({Root(3), one, Item(Barcode2D({"z"}), 7, Segment().Length(200))}),
       avimemo::ST_OK,
       true,
       {{2, {{"abc", "hello"}}, 2, false}, {7, {{"z"}}, 1, true}}},
      // The walk for an item it does not serve goes on to the end of the RIFF
      // body, and so does the listing.
      {"an item missing, and a chunk cut short after the memo",
       MemoMovie({Root(2), one}, true), avimemo::ST_READ_FAILED, true,
       {{2, {{"abc", "hello"}}, 2, false}}},
      {"the last item unserved, and a chunk cut short after the memo",
       MemoMovie({Root(2), one,
                  MemoSegment(MemoItemBody(Str("block"), 100), Segment().Next(9).Length(300))},
                 true),
       avimemo::ST_READ_FAILED,
       true,
       {{2, {{"abc", "hello"}}, 2, false}, {9, std::nullopt, 0, true}}},
      {"every item served, and a chunk cut short after the memo",
       MemoMovie({Root(1), one}, true), avimemo::ST_OK, true,
       {{2, {{"abc", "hello"}}, 2, false}}},
      {"a header that does not fit in the payload is no item",
       MemoMovie({Root(2), one, Fill(12)}), avimemo::ST_OK, true,
       {{2, {{"abc", "hello"}}, 2, false}}},
      {"the first failing item walk ends the listing with its status",
       MemoMovie({Root(3), one, MemoSegment(MemoItemBody(Str("abc"), 500)), Item(Str("3"))}),
       avimemo::ST_BAD_SIZE,
       true,
       {{2, {{"abc", "hello"}}, 2, false}}},
      {"a root of zeros is no memo",
       MemoMovie({Cat({Fill(20, 0), MemoRootBody(1, kAscii, "a", "b", {}, {})}), one}),
       avimemo::ST_OK, false, {}},
      {"no memo sub-chunk", Avi({Junk({UserComment(kAscii, "comment")})}), avimemo::ST_OK,
       false, {}},
  };
  MemoListing listing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile movie(c.movie);
    EXPECT_EQ(c.status, ListMemo(movie.c_str(), listing));
    EXPECT_EQ(c.hasRoot, listing.hasRoot);
    ASSERT_EQ(c.items.size(), listing.items.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
      SCOPED_TRACE("item " + std::to_string(i + 1));
      const Listed& want = c.items[i];
      const avimemo::ListedItem& got = listing.items.items[i];
      EXPECT_EQ(want.nextItem, got.nextItem);
      EXPECT_EQ(want.fields.has_value(), got.laidOut);
      if (want.fields) {
        EXPECT_EQ(*want.fields, got.fields);
      }
      EXPECT_EQ(want.fieldCount, got.fieldCount);
      EXPECT_EQ(want.overran, got.overran);
    }
  }
}

TEST(MemoListing, GivesTheRootRecordAsItsExportLeavesIt) {
  const Bytes table = Cat({TableEntry(0, 0xFF, 0, 5), TableEntry(0, 3, 1, 9)});
  MemoListing listing;
  TempFile movie(MemoMovie({Root(3, table), Item(Str("a"))}));
  ASSERT_EQ(avimemo::ST_OK, ListMemo(movie.c_str(), listing));
  ASSERT_TRUE(listing.hasRoot);
  EXPECT_EQ(3, listing.itemCount);
  EXPECT_EQ(AVIMEMO_CC_ASCII, listing.charCode);
  EXPECT_EQ("Harbour", listing.text1);
  EXPECT_EQ("at dawn", listing.text2);
  EXPECT_EQ(-1, listing.entries[0].primary);
  EXPECT_EQ(5, listing.entries[0].secondary);
  EXPECT_EQ(3, listing.entries[1].primary);
  EXPECT_EQ(255, listing.entries[1].secondary);
  EXPECT_EQ(0, listing.entries[2].primary);  // the table holds two entries
  EXPECT_EQ(0, listing.entries[2].secondary);

  // A text of 3000 bytes is cut to 2048.
  TempFile longText(MemoMovie({MemoSegment(
      MemoRootBody(0, kAscii, std::string(3000, 'x'), "b", {}, {}))}));
  ASSERT_EQ(avimemo::ST_OK, ListMemo(longText.c_str(), listing));
  EXPECT_EQ(std::string(2048, 'x'), listing.text1);
}

// The listing keeps its buffers from one movie to the next: a movie whose
// root read stops after the count shows zeros, never the movie before it.
TEST(MemoListing, NothingOfOneMovieShowsInTheNext) {
  MemoListing listing;
  const Bytes table = Cat({TableEntry(0, 7, 0, 7), TableEntry(0, 8, 0, 8)});
  TempFile first(MemoMovie({MemoSegment(MemoRootBody(2, kAscii, "first text", "second text",
                                                     {}, table)),
                            Item(Barcode2D({"abc"})), Item(Barcode2D({"de"}))}));
  ASSERT_EQ(avimemo::ST_OK, ListMemo(first.c_str(), listing));
  ASSERT_EQ(2u, listing.items.items.size());

  // Text 1 declares more than the file holds: its read fails after the count
  // and the declared length are written.
  Bytes cut = Avi({Junk({Memo({MemoSegment(MemoRootBody(2, kAscii, "abc", "", {}, table,
                                                        RootLengths{6, {}, {}, {}}))})})});
  cut.resize(cut.size() - 20);
  TempFile second(cut);
  EXPECT_EQ(avimemo::ST_OK, ListMemo(second.c_str(), listing));
  ASSERT_TRUE(listing.hasRoot);
  EXPECT_EQ(2, listing.itemCount);
  EXPECT_EQ(std::string(4, '\0'), listing.text1);
  EXPECT_EQ("", listing.text2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(0, listing.entries[i].primary);
    EXPECT_EQ(0, listing.entries[i].secondary);
  }
  EXPECT_TRUE(listing.items.items.empty());
}

// Two walks, each opening the file once; each item's header is read once,
// however many items there are.
TEST(MemoListing, ReadsTheMemoInTwoWalksAndEachItemOnce) {
  constexpr uint32_t kItems = 1000;
  std::vector<Bytes> segments{MemoSegment(MemoRootBody(kItems, kAscii, "", "", {}, {}))};
  for (uint32_t i = 1; i <= kItems; ++i)
    segments.push_back(Item(Barcode2D({std::to_string(i)}), static_cast<uint16_t>(i + 1)));
  TempFile movie(MemoMovie(segments));
  MemoListing listing;
  FaultFile file;
  {
    ScopedWalkFile use(file);
    ASSERT_EQ(avimemo::ST_OK, ListMemo(movie.c_str(), listing));
  }
  ASSERT_EQ(kItems, listing.items.items.size());
  EXPECT_EQ(std::vector<std::string>{"1000"}, listing.items.items.back().fields);
  EXPECT_EQ(2u, file.openCalls);
  // The root's header in each walk, then every item's.
  EXPECT_EQ(kItems + 2, std::count(file.readSizes.begin(), file.readSizes.end(), 20u));
  EXPECT_LE(file.readCalls, 3 * kItems + 40);
}

// The listing against the walks it stands for, on every movie of the sweeps
// with every size field forced to hostile values and on every cut of the
// movies that hold a memo.  One listing serves them all, as it serves the
// tool's movies one after the other.
TEST(MemoListing, AgreesWithOneWalkPerItemOnEveryDamagedMovie) {
  MemoListing listing;
  uint64_t compared = 0, withItems = 0;
  auto check = [&](const Bytes& bytes, const std::string& what) {
    avimemo_fuzz::MemoryFile file(bytes.data(), bytes.size());
    avimemo_fuzz::ScopedMemoryWalk use(file);
    const Status st = ListMemo("memory.avi", listing);
    const std::string diff =
        avimemo_fuzz::Compare(listing, st, avimemo_fuzz::ListMemoByWalks("memory.avi"));
    EXPECT_EQ("", diff) << what;
    ++compared;
    if (!listing.items.items.empty()) ++withItems;
  };
  for (const SweepMovie& movie : SweepMovies()) {
    for (const SizeField& f : FindSizeFields(movie.bytes)) {
      const uint32_t past = static_cast<uint32_t>(movie.bytes.size() + 1);
      for (uint32_t value : {0u, 1u, 2u, 19u, 20u, 21u, 0xFFFFu, 0xFFFFFFFFu, past}) {
        Bytes bytes = movie.bytes;
        PutSizeField(bytes, f, f.width == 2 ? (value & 0xFFFF) : value);
        check(bytes, movie.name + ": " + f.what + " set to " + std::to_string(value));
      }
    }
    // Cuts inside the memo sub-chunk and just after it.
    const std::string_view cmem = "cmem";
    const size_t memo = std::search(movie.bytes.begin(), movie.bytes.end(), cmem.begin(),
                                    cmem.end()) - movie.bytes.begin();
    if (memo + 8 > movie.bytes.size()) continue;
    const size_t end = std::min(movie.bytes.size(), memo + 8 + avimemo::ReadLE32(&movie.bytes[memo + 4]) + 16);
    for (size_t cut = memo; cut < end; ++cut) {
      check(Bytes(movie.bytes.begin(), movie.bytes.begin() + cut),
            movie.name + " cut at " + std::to_string(cut));
    }
  }
  // The catalogue holds memos with items, so the comparison has work.
  EXPECT_GT(withItems, 100u);
  EXPECT_GT(compared, 1000u);
}

}  // namespace
}  // namespace avimemo_test
