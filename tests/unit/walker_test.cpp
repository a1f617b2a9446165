// The RIFF walker: the statuses it returns, that it leaves the file closed
// on every path, what it reads and what it only seeks over, and when it stops.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "api/movie_readers.h"
#include "chunks/user_comment.h"
#include "core/walker.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "fault_file.h"
#include "fixtures.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using namespace riffkit;

constexpr uint8_t kUnwritten = 0xAA;
constexpr RequestKind kUnknownKind = 0x12345678;

// One request's target: a 256-byte text buffer (IDIT, IART, MNRT) or a user
// comment target over the same buffer (UCMT), filled with kUnwritten.
struct Sink {
  Sink() { std::memset(text, kUnwritten, sizeof text); }
  int16_t code = -1;
  uint8_t text[256];
  UserCommentTarget comment{&code, text};

  bool Written() const { return code != -1 || text[0] != kUnwritten; }
  std::string Text(size_t n) const { return std::string(reinterpret_cast<const char*>(text), n); }
};

class Requests {
 public:
  explicit Requests(const std::vector<RequestKind>& kinds) {
    for (RequestKind kind : kinds) {
      sinks_.push_back(std::make_unique<Sink>());
      Sink& s = *sinks_.back();
      ChunkRequest r;
      r = ChunkRequest{kind, kind == REQ_UCMT ? static_cast<void*>(&s.comment) : s.text};
      list_.push_back(r);
    }
  }
  const ChunkRequest* data() const { return list_.data(); }
  uint32_t size() const { return static_cast<uint32_t>(list_.size()); }
  const Sink& operator[](size_t i) const { return *sinks_[i]; }

 private:
  std::vector<std::unique_ptr<Sink>> sinks_;
  std::vector<ChunkRequest> list_;
};

Status Walk(const Bytes& bytes, const Requests& requests, FaultFile& file) {
  TempFile tmp(bytes);
  return ScanAviFileWith(file, tmp.c_str(), requests.data(), requests.size(), MovieWalk());
}

// The walk left the file closed and did nothing with it once it was.
void ExpectClosedCleanly(const FaultFile& file) {
  EXPECT_TRUE(file.ClosedAtEnd());
  EXPECT_EQ(0u, file.callsAfterClose) << "file work after the file was closed";
}

// A RIFF header that promises a long body, followed by exactly `tail`.
Bytes HeaderThen(const Bytes& tail) {
  Bytes b = Avi({});
  SetRiffSize(b, 0x1000);
  Append(b, tail);
  return b;
}

Bytes Comment(const char* text) { return UserComment(kAscii, text); }

// Every byte of the RIFF body consumed exactly once, by a read or a seek.
uint64_t BytesConsumed(const FaultFile& file) {
  return std::accumulate(file.seekOffsets.begin(), file.seekOffsets.end(), file.bytesRead);
}

TEST(Walker, ReturnsTheStatusOfWhatItMeetsAndAlwaysClosesTheFile) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::vector<RequestKind> kinds;
    Status expected;
  };
  const Bytes junk = Junk({Comment("hi")});
  const Case cases[] = {
      {"empty file", {}, {REQ_UCMT}, ST_READ_FAILED},
      {"file ends inside the RIFF tag", Str("RIF"), {REQ_UCMT}, ST_READ_FAILED},
      {"file ends inside the RIFF size", Cat({Str("RIFF"), {4, 0}}), {REQ_UCMT}, ST_READ_FAILED},
      {"file ends inside the form type", Cat({Str("RIFF"), LE32(4), Str("AV")}), {REQ_UCMT},
       ST_READ_FAILED},
      {"file ends inside a top-level tag", HeaderThen(Str("JU")), {REQ_UCMT}, ST_READ_FAILED},
      {"file ends inside a top-level size", HeaderThen(Cat({Str("JUNK"), {8, 0}})), {REQ_UCMT},
       ST_READ_FAILED},
      {"file ends inside a list type", HeaderThen(Cat({Str("LIST"), LE32(12), Str("hd")})),
       {REQ_IDIT}, ST_READ_FAILED},
      {"file ends inside a sub-tag", HeaderThen(Cat({Str("JUNK"), LE32(12), Str("uc")})),
       {REQ_UCMT}, ST_READ_FAILED},
      {"size runs past the end of the file", Avi({ChunkSized("idx1", 1000, Fill(4))}),
       {REQ_UCMT}, ST_READ_FAILED},
      {"not RIFF", Cat({Str("RIFX"), LE32(4), Str("AVI ")}), {REQ_UCMT}, ST_NOT_AVI},
      {"lower-case riff", Cat({Str("riff"), LE32(4), Str("AVI ")}), {REQ_UCMT}, ST_NOT_AVI},
      {"other form type", Riff("WAVE", {junk}), {REQ_UCMT}, ST_NOT_AVI},
      {"lower-case form type", Riff("avi ", {junk}), {REQ_UCMT}, ST_NOT_AVI},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Requests requests(c.kinds);
    FaultFile file;
    EXPECT_EQ(c.expected, Walk(c.bytes, requests, file));
    EXPECT_TRUE(file.wasOpened);
    ExpectClosedCleanly(file);
    for (uint32_t i = 0; i < requests.size(); ++i) EXPECT_FALSE(requests[i].Written());
  }
}

TEST(Walker, AFileThatCannotBeOpenedIsNotRead) {
  Requests requests({REQ_UCMT});
  FaultFile file;
  file.FailOpen();
  EXPECT_EQ(ST_OPEN_FAILED, Walk(Movie({Comment("hi")}), requests, file));
  EXPECT_EQ(0u, file.readCalls);
  EXPECT_TRUE(file.ClosedAtEnd());

  EXPECT_EQ(ST_OPEN_FAILED, ScanAviFile(MissingPath().c_str(), requests.data(), 1, MovieWalk()));
  EXPECT_FALSE(requests[0].Written());
}

// Every read and every seek of a good walk, made to fail in turn.
TEST(Walker, AFailureAtAnyReadOrSeekGivesReadFailedWithTheFileClosed) {
  const Bytes movie = Movie({Chunk("zdc2", Fill(5)), Comment("Harbour at dawn"),
                             MakerNote("note")});
  const std::vector<std::vector<RequestKind>> lists = {{REQ_UCMT}, {REQ_IDIT, REQ_UCMT}};
  for (const std::vector<RequestKind>& kinds : lists) {
    Requests clean(kinds);
    FaultFile good;
    ASSERT_EQ(ST_OK, Walk(movie, clean, good));
    ASSERT_GE(good.seekCalls, 1u);

    for (uint32_t k = 1; k <= good.readCalls; ++k) {
      SCOPED_TRACE("short read " + std::to_string(k) + " of " + std::to_string(kinds.size()));
      Requests requests(kinds);
      FaultFile file;
      file.ShortReadAt(k);
      EXPECT_EQ(ST_READ_FAILED, Walk(movie, requests, file));
      ExpectClosedCleanly(file);
    }
    for (uint32_t k = 1; k <= good.seekCalls; ++k) {
      SCOPED_TRACE("failing seek " + std::to_string(k) + " of " + std::to_string(kinds.size()));
      Requests requests(kinds);
      FaultFile file;
      file.ThrowOnSeekAt(k);
      Status st = ST_OK;
      EXPECT_NO_THROW(st = Walk(movie, requests, file));
      EXPECT_EQ(ST_READ_FAILED, st);
      ExpectClosedCleanly(file);
    }
  }
}

TEST(Walker, ReadsOnlyTagsSizesAndWantedPayloadsAndSeeksOnceOverEachChunkPassedBy) {
  // No header-list request: the list's type is not read.  The walk ends with
  // the chunk that served the last request: the chunk after it is never
  // looked at.
  const Bytes list = List("hdrl", {Text("IDIT", "d")});
  Requests requests({REQ_UCMT});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(Avi({list, Junk({Comment("hi")}), Chunk("XXXX", Fill(4))}), requests,
                        file));
  EXPECT_EQ((std::vector<uint32_t>{4, 4, 4,  // RIFF, size, form type
                                   4, 4,     // LIST, size
                                   4, 4,     // JUNK, size
                                   4, 4, 10}),  // ucmt, size, payload
            file.readSizes);
  EXPECT_EQ((std::vector<int64_t>{static_cast<int64_t>(list.size() - 8)}), file.seekOffsets);
  EXPECT_EQ("hi", requests[0].Text(2));
  ExpectClosedCleanly(file);
}

TEST(Walker, DoesNotEnterThePrivateAreaWithoutAPrivateRequest) {
  const Bytes junk = Junk({Comment("hi")});
  Requests requests({REQ_IART});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(Avi({junk, Info({Text("IART", "Ada")})}), requests, file));
  ASSERT_GE(file.readSizes.size(), 8u);
  EXPECT_EQ((std::vector<uint32_t>{4, 4, 4, 4, 4, 4, 4, 4}),  // ... JUNK, size, LIST, size, type
            std::vector<uint32_t>(file.readSizes.begin(), file.readSizes.begin() + 8));
  ASSERT_FALSE(file.seekOffsets.empty());
  EXPECT_EQ(static_cast<int64_t>(junk.size() - 8), file.seekOffsets[0]);
  EXPECT_EQ("Ada", requests[0].Text(3));
}

TEST(Walker, AnEmptyRequestListPassesOverTheFirstChunkAndStops) {
  Requests none(std::vector<RequestKind>{});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(Avi({Chunk("idx1", Fill(6)), Chunk("XXXX", {})}), none, file));
  EXPECT_EQ((std::vector<uint32_t>{4, 4, 4, 4, 4}), file.readSizes);
  EXPECT_EQ((std::vector<int64_t>{6}), file.seekOffsets);
  ExpectClosedCleanly(file);
}

TEST(Walker, ARiffBodyOfOnlyTheFormTypeEndsRightAfterIt) {
  Requests requests({REQ_UCMT});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(Cat({Avi({}), Junk({Comment("hi")})}), requests, file));
  EXPECT_EQ(3u, file.readCalls);
  EXPECT_EQ(0u, file.seekCalls);
  EXPECT_FALSE(requests[0].Written());
  ExpectClosedCleanly(file);
}

// With requests that can never all be served the walk must end exactly at
// the end of the RIFF body: a consumer that debits the wrong count reads the
// bytes after it, or stops short.
TEST(Walker, ConsumesEveryByteOfTheRiffBodyOnceAndNothingAfterIt) {
  for (const NamedFixture& fixture : AllFixtures()) {
    SCOPED_TRACE(fixture.name);
    Requests requests({REQ_IDIT, REQ_IDIT, REQ_IART, REQ_IART, REQ_UCMT, REQ_UCMT, REQ_MNRT,
                       REQ_MNRT, kUnknownKind});
    FaultFile file;
    EXPECT_EQ(ST_OK, Walk(Cat({fixture.bytes, Str("XXXX"), LE32(0)}), requests, file));
    EXPECT_EQ(fixture.bytes.size(), BytesConsumed(file));
    ExpectClosedCleanly(file);
  }
}

TEST(Walker, OfTwoRequestsOfOneKindOnlyTheLaterIsServedAndTheWalkGoesOn) {
  // Both count as pending, so the walk does not stop after the comment: it
  // runs to the end of the RIFF body, and a chunk that the file cuts short
  // after it gives ST_READ_FAILED.
  Requests requests({REQ_UCMT, REQ_UCMT});
  FaultFile file;
  EXPECT_EQ(ST_READ_FAILED,
            Walk(Avi({Junk({Comment("hi")}), ChunkSized("XXXX", 64, {})}), requests, file));
  EXPECT_FALSE(requests[0].Written());
  EXPECT_EQ("hi", requests[1].Text(2));
  ExpectClosedCleanly(file);
}

// Where a reader of each kind writes, preset so that a write shows.
struct AnyTarget {
  AnyTarget() {
    std::memset(text, kUnwritten, sizeof text);
    std::memset(buffer, kUnwritten, sizeof buffer);
    item.buffer = buffer;
    item.length = sizeof buffer;
    item.offsets = offsets;
    item.offsetCapacity = 4;
  }
  void* For(RequestKind kind) {
    switch (kind) {
      case REQ_UCMT: return &comment;
      case REQ_MEMO_ROOT: return &root;
      case REQ_MEMO_ITEM: item.itemNumber = 1; return &item;
      default: return text;
    }
  }
  bool Written() const {
    return text[0] != kUnwritten || code != -1 || charCode != -1 || buffer[0] != kUnwritten;
  }

  uint8_t text[256];
  int16_t code = -1;
  UserCommentTarget comment{&code, text};
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t charCode = -1;
  uint8_t text1[2048], text2[2048];
  ItemEntry entries[4];
  MemoRootTarget root{&count, &charCode, &length1, text1, &length2, text2, entries, 4};
  uint8_t buffer[64];
  uint32_t offsets[4];
  MemoItemTarget item{};
};

// The walker hands each reader the last request of its kind: a reader that
// got the first one would write the wrong target.
TEST(Walker, OfTwoRequestsOfEveryKindTheReaderIsHandedTheLater) {
  const Bytes movie = Avi(
      {SimpleHdrl("2011:05:14 09:30:00"), Info({Text("IART", "Ada")}),
       Junk({Comment("hi"), MakerNote("note"),
             Memo({MemoSegment(MemoRootBody(1, kAscii, "one", "two", {}, {})),
                   MemoSegment(MemoItemBody(Barcode2D({"abc"})))})})});
  for (RequestKind kind :
       {REQ_IDIT, REQ_IART, REQ_UCMT, REQ_MNRT, REQ_MEMO_ROOT, REQ_MEMO_ITEM}) {
    SCOPED_TRACE(kind);
    AnyTarget first, later;
    ChunkRequest requests[2];
    requests[0] = ChunkRequest{kind, first.For(kind)};
    requests[1] = ChunkRequest{kind, later.For(kind)};
    TempFile tmp(movie);
    FaultFile file;
    EXPECT_EQ(ST_OK, ScanAviFileWith(file, tmp.c_str(), requests, 2, MovieWalk()));
    EXPECT_FALSE(first.Written());
    EXPECT_TRUE(later.Written());
  }
}

TEST(Walker, ARequestOfUnknownKindIsNeverServedAndTheWalkRunsToTheEnd) {
  Requests requests({kUnknownKind});
  FaultFile file;
  const Bytes movie = Movie({Comment("hi")});
  EXPECT_EQ(ST_OK, Walk(Cat({movie, Str("XXXX")}), requests, file));
  EXPECT_EQ(movie.size(), BytesConsumed(file));
  EXPECT_FALSE(requests[0].Written());
}

TEST(Walker, AnUnknownSubTagClosesThePrivateAreaForTheRestOfTheWalk) {
  const Bytes first = Junk({Chunk("zzzz", Fill(3)), Comment("first")});
  const Bytes second = Junk({Comment("second")});
  Requests requests({REQ_UCMT});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(Avi({first, second}), requests, file));
  EXPECT_FALSE(requests[0].Written());
  // Header, JUNK and size, the unknown sub-tag, JUNK and size: nothing else.
  EXPECT_EQ(std::vector<uint32_t>(8, 4), file.readSizes);
  EXPECT_EQ((std::vector<int64_t>{static_cast<int64_t>(first.size() - 12),
                                  static_cast<int64_t>(second.size() - 8)}),
            file.seekOffsets);
  ExpectClosedCleanly(file);
}

TEST(Walker, ReadsTheNextTagRightAfterAnOddSizedPayloadThatHasNoPadByte) {
  // A writer that does not pad: the byte after each odd payload is the
  // first of the next tag, and a byte taken for a pad byte here would shift
  // every later tag.
  Requests requests({REQ_IDIT, REQ_UCMT, REQ_MNRT});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(Avi({Chunk("idx1", Fill(3)), List("odd1", {Fill(1)}),
                             Junk({Comment("x"), MakerNote("odd")}), Chunk("idx1", Fill(1))}),
                        requests, file));
  EXPECT_FALSE(requests[0].Written());
  EXPECT_EQ("x", requests[1].Text(1));
  EXPECT_EQ("odd", requests[2].Text(3));
  ExpectClosedCleanly(file);
}

// RIFF writers follow a chunk of odd size with a pad byte of 0x00 that the
// size does not count, and editors add top-level chunks of their own.
TEST(Walker, PassesOverPadBytesAndTopLevelChunksOfEveryTag) {
  const Bytes pad = {0};
  const Bytes date = Text("IDIT", "odd");  // 11 bytes: a list around it is odd
  struct Case {
    const char* name;
    Bytes movie;
    std::vector<RequestKind> kinds;
    std::vector<const char*> texts;  // per request: what it holds, or nullptr
    // When set, the walk consumes every byte of the movie once but for this
    // many at its end (0: it runs to the end of the RIFF body, no further).
    std::optional<size_t> unreadTail;
  };
  const Case cases[] = {
      {"odd idx1 and its pad byte", Avi({Cat({Chunk("idx1", Fill(3, 0x11)), pad}),
                                         Junk({Comment("hi")})}),
       {REQ_UCMT}, {"hi"}, std::nullopt},
      {"odd hdrl read by its reader, and its pad byte",
       Avi({Cat({List("hdrl", {date}), pad}), Junk({Comment("hi")})}), {REQ_IDIT, REQ_UCMT},
       {"odd", "hi"}, std::nullopt},
      {"odd hdrl passed over unread, and its pad byte",
       Avi({Cat({List("hdrl", {date}), pad}), Junk({Comment("hi")})}), {REQ_UCMT}, {"hi"},
       std::nullopt},
      {"odd list of another type with a header request pending",
       Avi({Cat({List("movi", {Fill(1, 7)}), pad}), List("hdrl", {date})}), {REQ_IDIT},
       {"odd"}, std::nullopt},
      {"odd JUNK walked, and its pad byte",
       Avi({Cat({Junk({Chunk("zdc2", Fill(3, 9))}), pad}), Junk({Comment("hi")})}), {REQ_UCMT},
       {"hi"}, std::nullopt},
      {"odd JUNK passed over unread, and its pad byte",
       Avi({Cat({Junk({Comment("odd")}), pad}), List("hdrl", {date})}), {REQ_IDIT}, {"odd"},
       std::nullopt},
      {"unknown chunks of every size modulo 4, odd ones padded",
       Avi({Chunk("abcd", Fill(4, 1)), Cat({Chunk("RIFF", Fill(5, 1)), pad}),
            Chunk("junk", Fill(6, 1)), Cat({Chunk("_PMX", Fill(7, 1)), pad}),
            Junk({Comment("hi")})}),
       {REQ_UCMT}, {"hi"}, std::nullopt},
      {"unknown odd chunks of a writer that does not pad",
       Avi({Chunk("abcd", Fill(5, 1)), Chunk("efgh", Fill(7, 1)), Junk({Comment("hi")})}),
       {REQ_UCMT}, {"hi"}, std::nullopt},
      {"an unknown tag first, with an empty request list", Avi({Chunk("RIFF", {}), pad}), {},
       {}, std::nullopt},
      {"an XMP packet after the index, the walk running to the end",
       Avi({SimpleHdrl("2011:05:14 09:30:00"), MoviAndIndex({Fill(16, 3)}),
            Cat({Chunk("_PMX", Str("<x:xmpmeta/>!")), pad})}),
       {REQ_IDIT, REQ_IART}, {"2011:05:14 09:30:00", nullptr}, 0u},
      {"the pad byte of the last chunk is the body's last byte",
       Avi({Junk({Comment("hi")}), Cat({Chunk("_PMX", Str("abc")), pad})}),
       {REQ_UCMT, REQ_UCMT}, {nullptr, "hi"}, 0u},
      {"the body ends right after an odd chunk: no pad byte is looked for",
       Avi({Junk({Comment("hi")}), Chunk("_PMX", Str("abc"))}), {REQ_UCMT, REQ_UCMT},
       {nullptr, "hi"}, 0u},
      {"served in an odd chunk: nothing after it is looked at",
       Avi({Junk({Comment("odd")}), Chunk("idx1", Fill(4))}), {REQ_UCMT}, {"odd"}, 12u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Requests requests(c.kinds);
    FaultFile file;
    // Bytes behind the RIFF body that no walk may read.
    EXPECT_EQ(ST_OK, Walk(Cat({c.movie, Str("XXXX"), LE32(0)}), requests, file));
    for (size_t i = 0; i < c.texts.size(); ++i) {
      if (c.texts[i] == nullptr) {
        EXPECT_FALSE(requests[i].Written()) << "request " << i;
      } else {
        EXPECT_EQ(c.texts[i], requests[i].Text(std::strlen(c.texts[i]))) << "request " << i;
      }
    }
    if (c.unreadTail) {
      EXPECT_EQ(c.movie.size() - *c.unreadTail, BytesConsumed(file));
    }
    ExpectClosedCleanly(file);
  }
}

// A pad byte costs one read of a byte beside the next tag's; a writer that
// does not pad costs what it always did.
TEST(Walker, LooksAtTheByteAfterAnOddChunkWithoutSeekingBack) {
  const Bytes padded = Avi({Cat({Chunk("_PMX", Fill(3, 1)), Bytes{0}}), Junk({Comment("hi")})});
  const Bytes unpadded = Avi({Chunk("_PMX", Fill(3, 1)), Junk({Comment("hi")})});
  for (const Bytes* movie : {&padded, &unpadded}) {
    Requests requests({REQ_UCMT});
    FaultFile file;
    ASSERT_EQ(ST_OK, Walk(*movie, requests, file));
    EXPECT_EQ("hi", requests[0].Text(2));
    std::vector<uint32_t> reads = {4, 4, 4, 4, 4};  // header, _PMX and its size
    if (movie == &padded) {
      reads.insert(reads.end(), {4, 1});  // the pad byte and "JUN", then "K"
    } else {
      reads.push_back(4);
    }
    reads.insert(reads.end(), {4, 4, 4, 10});  // JUNK size, ucmt, its size and payload
    EXPECT_EQ(reads, file.readSizes);
    EXPECT_EQ((std::vector<int64_t>{3}), file.seekOffsets);
  }
}

TEST(Walker, AnEmptyJunkChunkIsLeftAtOnce) {
  Requests requests({REQ_UCMT});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(Avi({Junk({}), Junk({Comment("hi")})}), requests, file));
  EXPECT_EQ((std::vector<uint32_t>{4, 4, 4, 4, 4, 4, 4, 4, 4, 10}), file.readSizes);
  EXPECT_EQ(0u, file.seekCalls);
  EXPECT_EQ("hi", requests[0].Text(2));
}

TEST(Walker, ARiffSizeSmallerThanTheBodyIsNoErrorByItself) {
  // The counter wraps past zero and the walk goes on to the comment.
  Bytes movie = Avi({Chunk("idx1", Fill(4)), Junk({Comment("hi")})});
  SetRiffSize(movie, 8);
  Requests requests({REQ_UCMT});
  FaultFile file;
  EXPECT_EQ(ST_OK, Walk(movie, requests, file));
  EXPECT_EQ("hi", requests[0].Text(2));
}

TEST(Walker, AListTooShortForItsTypeWithAHeaderRequestPendingEndsInReadFailed) {
  // chunkRemaining wraps: the reader or the pass-over runs off the file.
  for (const char* type : {"hdrl", "movi"}) {
    for (uint32_t size : {0u, 2u}) {
      SCOPED_TRACE(std::string(type) + " of size " + std::to_string(size));
      TempFile tmp(Avi({ChunkSized("LIST", size, Str(type)), Junk({Comment("hi")})}));
      uint8_t idit[256];
      std::memset(idit, kUnwritten, sizeof idit);
      ChunkRequest request;
      request = ChunkRequest{REQ_IDIT, idit};
      FaultFile file;
      ScopedWalkFile use(file);

      EXPECT_EQ(ST_READ_FAILED, ScanAviFile(tmp.c_str(), &request, 1, MovieWalk()));
      EXPECT_EQ(kUnwritten, idit[0]);
      ExpectClosedCleanly(file);
    }
  }
}

}  // namespace
}  // namespace avimemo_test
