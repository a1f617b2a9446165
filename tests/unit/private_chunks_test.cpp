// The readers of the private sub-chunks "mnrt", "zdc2", "thum", "sgps" and
// "egps", called directly with the file standing at the sub-chunk's size
// field, as the walker hands them over.  How much each consumes fixes where
// the walker reads the next sub-tag, so every case checks the file position
// and both counters; the GPS cases check what lands in the record it is handed.
// Last, a size of 0xFFFFFFFF in each private sub-chunk, through the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "api/movie_readers.h"
#include "chunks/gps.h"
#include "chunks/maker_note.h"
#include "chunks/skipped_chunks.h"
#include "chunks/user_comment.h"
#include "core/request.h"
#include "core/walker.h"
#include "memo/memo_root.h"
#include "fault_file.h"
#include "reader_call.h"
#include "riffkit.h"
#include "temp_file.h"
#include "test_seams.h"

using namespace riffkit;
using avimemo::GpsRecord;
using avimemo::ST_ALLOC_FAILED;
using avimemo::ST_OK;
using avimemo::ST_READ_FAILED;
using avimemo::Status;
using avimemo_test::FaultFile;
using avimemo_test::TempFile;

namespace {

enum class Reader { MakerNote, SkipPrivate, Gps, SkipEven };

constexpr uint8_t kUntouched = avimemo_test::ReaderCall::kUntouched;

// The record the GPS reader stores into, kept from one call to the next as a
// walk keeps its own.
GpsRecord& Record() {
  static GpsRecord record;
  return record;
}
std::string Pattern(size_t n) { return avimemo_test::Pattern(n, 'a'); }

void PutBE16At(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v >> 8);
  b[at + 1] = static_cast<uint8_t>(v);
}

// A file of `prefix` filler bytes, the size field, the payload and `trailer`
// bytes that stand for the next sub-chunks.  Run positions the file at the
// size field and calls the reader with chunkRemaining counting to the file's
// end.
class SubChunkCall : public avimemo_test::ReaderCall {
 public:
  SubChunkCall(uint32_t size, const Bytes& payload, uint32_t prefix = 0, uint32_t trailer = 16)
      : prefix_(prefix),
        tmp_(Cat({Fill(prefix, 0x11), LE32(size), payload, Fill(trailer, 0x77)})) {
    fileSize_ = prefix + 4 + static_cast<uint32_t>(payload.size()) + trailer;
  }

  Status Run(Reader reader, int32_t index = 0) {
    if (file.Open(tmp_.c_str()) == 0) return -1;
    if (prefix_ != 0) file.Seek(prefix_, avimemo::CFile::begin);
    file.seekCalls = 0;  // count only what the reader does
    file.seekOffsets.clear();
    chunkRemaining = fileSize_ - prefix_;
    chunkStart_ = chunkRemaining;
    uint8_t* wanted = index == -1 ? nullptr : target.data();
    return InCursor([&](avimemo::Cursor& c) -> avimemo::Status {
      switch (reader) {
        case Reader::MakerNote: return avimemo::ReadMakerNote(c, wanted, &pending);
        case Reader::SkipPrivate: return avimemo::SkipPrivateChunk(c);
        case Reader::Gps: return avimemo::ReadGpsChunk(c, Record());
        case Reader::SkipEven: return avimemo::SkipEvenSizedChunk(c);
      }
      return -1;
    });
  }

  uint32_t ChunkConsumed() const { return chunkStart_ - chunkRemaining; }
  uint64_t Advanced() { return file.GetPosition() - prefix_; }

 private:
  uint32_t prefix_;
  uint32_t chunkStart_ = 0;
  uint32_t fileSize_;
  TempFile tmp_;
};

TEST(PrivateChunks, EachReaderConsumesItsSizeAndOnlyTheGpsPairAddAPadByte) {
  struct Case {
    const char* what;
    Reader reader;
    int32_t index;
    uint32_t size;
    uint32_t consumed;  // after the sub-tag
    std::vector<uint32_t> reads;
    std::vector<int64_t> seeks;
  };
  const Case cases[] = {
      {"mnrt of 5, read", Reader::MakerNote, 0, 5, 9, {{4, 5}}, {}},
      {"mnrt of 5, index -1", Reader::MakerNote, -1, 5, 9, {4}, {5}},
      {"zdc2 of 7", Reader::SkipPrivate, -1, 7, 11, {4}, {7}},
      {"thum of 1", Reader::SkipPrivate, -1, 1, 5, {4}, {1}},
      {"thum of 0", Reader::SkipPrivate, -1, 0, 4, {4}, {}},
      {"sgps of 45 reads 46 in one read", Reader::Gps, 0, 45, 50, {{4, 46}}, {}},
      {"sgps of 44", Reader::Gps, 0, 44, 48, {{4, 44}}, {}},
      {"egps of 7 passes over 8", Reader::SkipEven, 0, 7, 12, {4}, {8}},
      {"egps of 8", Reader::SkipEven, 0, 8, 12, {4}, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record() = GpsRecord();
    SubChunkCall call(c.size, Fill(c.size + 1, 0));
    ASSERT_EQ(call.Run(c.reader, c.index), ST_OK);
    EXPECT_EQ(call.Advanced(), c.consumed);
    EXPECT_EQ(call.Consumed(), c.consumed);
    EXPECT_EQ(call.ChunkConsumed(), c.consumed);
    EXPECT_EQ(call.file.readSizes, c.reads);
    EXPECT_EQ(call.file.seekOffsets, c.seeks);
    EXPECT_TRUE(call.file.IsOpen());
  }
}

TEST(PrivateChunks, MakerNoteCopiesAtMost256BytesAndAddsNoNul) {
  struct Case {
    const char* what;
    std::string text;
    size_t copied;
  };
  const Case cases[] = {
      {"300 bytes", Pattern(300), 256},
      {"256 bytes", Pattern(256), 256},
      {"5 bytes", "Model", 5},
      {"0 bytes: served, nothing written", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SubChunkCall call(static_cast<uint32_t>(c.text.size()), Raw(c.text));
    ASSERT_EQ(call.Run(Reader::MakerNote), ST_OK);
    EXPECT_EQ(call.pending, 0u);
    EXPECT_EQ(call.Head(c.copied), c.text.substr(0, c.copied));
    EXPECT_TRUE(call.UntouchedFrom(c.copied));
    EXPECT_EQ(call.Advanced(), 4 + c.text.size());
  }
}

TEST(PrivateChunks, MakerNoteWithIndexMinusOneWritesNothing) {
  SubChunkCall call(5, Raw("Model"));
  ASSERT_EQ(call.Run(Reader::MakerNote, -1), ST_OK);
  EXPECT_EQ(call.pending, 1u);
  EXPECT_TRUE(call.UntouchedFrom(0));
  EXPECT_EQ(call.file.readCalls, 1u);  // the size only
}

TEST(PrivateChunks, FailuresCloseTheFileAndLeaveTargetAndRecordAsTheyWere) {
  struct Case {
    const char* what;
    Reader reader;
    int32_t index;
    Bytes payload;  // as present in the file
    std::optional<uint32_t> size;  // the size field, when it is not the payload's
    uint32_t trailer;              // bytes after the payload
    uint32_t shortRead, throwSeek, failAlloc;
    Status status;
  };
  const Bytes note = Raw("Model");
  // A whole directory, so that a read that went on would change the record.
  const Bytes gps = GpsPayload(GpsPosition('N', Dms(1, 2, 3), 'E', Dms(4, 5, 6)), 4);
  const Case cases[] = {
      {"mnrt: short read of the size", Reader::MakerNote, 0, note, {}, 16, 1, 0, 0,
       ST_READ_FAILED},
      {"mnrt: short read of the payload", Reader::MakerNote, 0, note, {}, 16, 2, 0, 0,
       ST_READ_FAILED},
      {"mnrt: payload larger than the file", Reader::MakerNote, 0, note, 500, 16, 0, 0, 0,
       ST_READ_FAILED},
      {"mnrt: size 0xFFFFFFFF", Reader::MakerNote, 0, note, 0xFFFFFFFFu, 16, 0, 0, 0,
       ST_ALLOC_FAILED},
      {"mnrt: buffer cannot be had", Reader::MakerNote, 0, note, {}, 16, 0, 0, 1,
       ST_ALLOC_FAILED},
      {"mnrt, index -1: seek fails", Reader::MakerNote, -1, note, {}, 16, 0, 1, 0,
       ST_READ_FAILED},
      {"zdc2: short read of the size", Reader::SkipPrivate, -1, note, {}, 16, 1, 0, 0,
       ST_READ_FAILED},
      {"thum: seek fails", Reader::SkipPrivate, -1, note, {}, 16, 0, 1, 0, ST_READ_FAILED},
      {"egps: seek fails", Reader::SkipEven, 0, note, {}, 16, 0, 1, 0, ST_READ_FAILED},
      {"sgps: short read of the size", Reader::Gps, 0, gps, {}, 16, 1, 0, 0, ST_READ_FAILED},
      {"sgps: short read of the payload", Reader::Gps, 0, gps, {}, 16, 2, 0, 0,
       ST_READ_FAILED},
      {"sgps: payload larger than the file", Reader::Gps, 0, gps, 4000, 16, 0, 0, 0,
       ST_READ_FAILED},
      {"sgps: odd size whose pad byte the file lacks", Reader::Gps, 0, Cat({gps, Str("!")}),
       {}, 0, 0, 0, 0, ST_READ_FAILED},
      {"sgps: buffer cannot be had", Reader::Gps, 0, gps, {}, 16, 0, 0, 1, ST_ALLOC_FAILED},
      // A size whose size + 1, or whose size raised to even, does not fit in
      // 32 bits: refused, not wrapped round to 0.
      {"sgps: size 0xFFFFFFFF", Reader::Gps, 0, gps, 0xFFFFFFFFu, 16, 0, 0, 0, ST_ALLOC_FAILED},
      {"egps: size 0xFFFFFFFF", Reader::SkipEven, 0, note, 0xFFFFFFFFu, 16, 0, 0, 0,
       ST_ALLOC_FAILED},
      {"zdc2: size 0xFFFFFFFF", Reader::SkipPrivate, -1, note, 0xFFFFFFFFu, 16, 0, 0, 0,
       ST_ALLOC_FAILED},
      {"mnrt, index -1: size 0xFFFFFFFF", Reader::MakerNote, -1, note, 0xFFFFFFFFu, 16, 0, 0, 0,
       ST_ALLOC_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record() = GpsRecord();
    SubChunkCall call(c.size.value_or(static_cast<uint32_t>(c.payload.size())), c.payload, 0,
                      c.trailer);
    call.file.ShortReadAt(c.shortRead);
    call.file.ThrowOnSeekAt(c.throwSeek);
    avimemo::ScratchTestReset(c.failAlloc);
    EXPECT_EQ(call.Run(c.reader, c.index), c.status);
    EXPECT_EQ(avimemo::ScratchTestStats().live, 0u);
    avimemo::ScratchTestReset(0);
    EXPECT_TRUE(call.file.ClosedAtEnd());
    EXPECT_EQ(call.file.callsAfterClose, 0u);
    EXPECT_EQ(call.pending, 1u);
    EXPECT_TRUE(call.UntouchedFrom(0));
    EXPECT_EQ(Record().latitudeRef[0], 0);
    EXPECT_EQ(Record().latitude[0], 0u);
  }
}

// ---- GPS directory ----------------------------------------------------------

using Six = std::array<uint32_t, 6>;

Six Values(const Triple& t) {
  return {t[0].num, t[0].den, t[1].num, t[1].den, t[2].num, t[2].den};
}
Six Values(const uint32_t (&a)[6]) { return {a[0], a[1], a[2], a[3], a[4], a[5]}; }

struct Position {
  char latRef;
  Six lat;
  char lonRef;
  Six lon;
};

void ExpectRecord(const Position& want) {
  const GpsRecord& gps = Record();
  EXPECT_EQ(gps.latitudeRef[0], want.latRef);
  EXPECT_EQ(gps.latitudeRef[1], 0);
  EXPECT_EQ(Values(gps.latitude), want.lat);
  EXPECT_EQ(gps.longitudeRef[0], want.lonRef);
  EXPECT_EQ(gps.longitudeRef[1], 0);
  EXPECT_EQ(Values(gps.longitude), want.lon);
}

// Reads one "sgps" payload whose first byte stands at file position
// prefix + 4; the directory's array positions are built for that.
void ReadGps(const GpsDirectory& dir, uint32_t prefix = 0) {
  Bytes payload = GpsPayload(dir, prefix + 4);
  uint32_t size = static_cast<uint32_t>(payload.size());
  if (dir.pad && size % 2 != 0) payload.push_back(0);
  SubChunkCall call(size, payload, prefix);
  ASSERT_EQ(call.Run(Reader::Gps), ST_OK);
  EXPECT_EQ(call.Advanced(), 4 + payload.size());
}

const Triple kLat = Dms(12, 34, 567, 10);
const Triple kLon = Dms(98, 7, 65, 10);

class GpsChunk : public ::testing::Test {
 protected:
  void SetUp() override { Record() = GpsRecord(); }
};

TEST_F(GpsChunk, StoresTheFourFieldsOfItsDirectory) {
  ReadGps(GpsPosition('N', kLat, 'E', kLon), 300);
  ExpectRecord({'N', Six{12, 1, 34, 1, 567, 10}, 'E', Six{98, 1, 7, 1, 65, 10}});
}

TEST_F(GpsChunk, MapsArrayPositionsFromTheFileIntoThePayload) {
  // Payload at file position 512; entry 20 says 552, so the array is at
  // payload offsets 40 to 63.  Different values on either side show an
  // offset taken from anywhere else.
  Bytes payload = Cat({BE16(1), BE16(20), BE16(5), BE32(3), BE32(552)});
  payload.resize(40, 0x00);
  for (uint32_t v = 1; v <= 7; ++v) Append(payload, BE32(v * 11));
  ASSERT_EQ(payload.size(), 68u);
  SubChunkCall call(68, payload, 508);
  ASSERT_EQ(call.Run(Reader::Gps), ST_OK);
  EXPECT_EQ(Values(Record().latitude), (Six{11, 22, 33, 44, 55, 66}));
}

TEST_F(GpsChunk, ReferenceLetterIsTheValuesFirstByteOnly) {
  GpsDirectory dir;
  // "Nxyz" and "W\x80\0\0"; LetterEntry, used everywhere else, is the letter
  // and three NULs.
  dir.entries = {{19, 2, 2, 0x4E78797Au}, {21, 2, 2, 0x57800000u}};
  ReadGps(dir);
  ExpectRecord({'N', Six{}, 'W', Six{}});
}

TEST_F(GpsChunk, LaterEntryOfATagWins) {
  GpsDirectory dir;
  dir.entries = {ArrayEntry(20, 0), LetterEntry(19, 'S'), ArrayEntry(20, 1),
                 LetterEntry(19, 'N')};
  dir.arrays = {kLon, kLat};
  ReadGps(dir);
  ExpectRecord({'N', Values(kLat), 0, Six{}});
}

TEST_F(GpsChunk, FieldsMissingFromADirectoryKeepTheirEarlierValues) {
  ReadGps(GpsPosition('N', kLat, 'E', kLon));
  GpsDirectory latitudeOnly;
  latitudeOnly.entries = {LetterEntry(19, 'S'), ArrayEntry(20, 0)};
  latitudeOnly.arrays = {Dms(1, 2, 3)};
  ReadGps(latitudeOnly);
  ExpectRecord({'S', Values(Dms(1, 2, 3)), 'E', Values(kLon)});

  GpsDirectory none;  // n = 0, and a directory of other tags only
  ReadGps(none);
  none.entries = {{1, 2, 2, 0x4E000000u}, {2, 5, 3, 0}, {23, 2, 2, 0x54000000u}};
  ReadGps(none);
  ExpectRecord({'S', Values(Dms(1, 2, 3)), 'E', Values(kLon)});
}

TEST_F(GpsChunk, ReadsNothingOutsideTheBytesItRead) {
  // An entry cut off by the end of the payload ends the directory; its tag
  // (19) and the value's first byte ('X') are inside, the rest is not.
  GpsDirectory cut;
  cut.entries = {LetterEntry(19, 'N'), LetterEntry(21, 'E')};
  cut.count = 3;
  cut.tail = Cat({BE16(19), BE16(2), BE32(2), Str("X")});
  ReadGps(cut);
  ExpectRecord({'N', Six{}, 'E', Six{}});

  // A count far beyond the payload.
  Record() = GpsRecord();
  GpsDirectory huge;
  huge.entries = {LetterEntry(21, 'W')};
  huge.count = 65535;
  ReadGps(huge);
  ExpectRecord({0, Six{}, 'W', Six{}});

  // Arrays that do not lie wholly inside are passed over, and the entries
  // after them still count.  Array 0 ends exactly at the payload's end.
  Record() = GpsRecord();
  GpsDirectory arrays;
  arrays.entries = {{20, 5, 3, 0, 0}, {22, 5, 3, 0, 0}, LetterEntry(21, 'E')};
  arrays.arrays = {kLat};
  Bytes payload = GpsPayload(arrays, 4);
  const uint32_t start = 4, end = start + static_cast<uint32_t>(payload.size());
  // Entry 22: one byte past the end; then positions ahead of the payload.
  for (uint32_t position : {end - 23, start - 4, 0xFFFFFFF0u}) {
    SCOPED_TRACE(position);
    Record() = GpsRecord();
    arrays.entries[1].value = position;
    arrays.entries[1].array = -1;
    ReadGps(arrays);
    ExpectRecord({0, Values(kLat), 'E', Six{}});
  }
}

TEST_F(GpsChunk, PayloadShorterThanTheCountChangesNothing) {
  ReadGps(GpsPosition('N', kLat, 'E', kLon));
  SubChunkCall empty(0, {});
  ASSERT_EQ(empty.Run(Reader::Gps), ST_OK);
  EXPECT_EQ(empty.Advanced(), 4u);
  ExpectRecord({'N', Values(kLat), 'E', Values(kLon)});
}

// Of a large payload only the directory and the arrays that count are read,
// and the rest is passed over: the record is what decoding the whole
// payload gives, whatever the layout.
TEST_F(GpsChunk, OfALargePayloadReadsOnlyWhatTheDirectoryReaches) {
  struct Entry {
    uint16_t tag;
    uint32_t at;  // for 20 and 22: payload offset of the array; else the value
  };
  struct Case {
    const char* what;
    uint32_t size;
    std::vector<Entry> entries;
    uint16_t count;  // 0: entries.size()
    uint64_t mostRead;  // payload bytes the reader may read
  };
  const uint32_t kStart = 64;  // the payload's file position
  const Case cases[] = {
      {"arrays far behind a small directory", 300000,
       {{19, 'N'}, {20, 100000}, {21, 'E'}, {22, 200001}}, 0, 4096 + 48},
      {"arrays inside the first bytes", 300000, {{20, 100}, {22, 3000}}, 0, 4096},
      {"an array across the end of the first bytes", 300000, {{20, 4090}, {22, 9000}}, 0,
       4096 + 48},
      {"two arrays that overlap, longitude first", 300000, {{22, 10000}, {20, 10010}}, 0,
       4096 + 34},
      {"the same array for both", 300000, {{22, 7000}, {20, 7000}}, 0, 4096 + 24},
      {"an array ending at the payload's end, one a byte past it", 300001,
       {{20, 300002 - 24}, {22, 300002 - 23}}, 0, 4096 + 24},
      {"a later entry outside keeps the earlier one", 300000,
       {{20, 5000}, {20, 400000}, {19, 'S'}}, 0, 4096 + 24},
      {"a directory longer than the first bytes", 300000,
       std::vector<Entry>(1000, Entry{7, 0}), 0, 2 + 12 * 1000 + 48},
      {"a count far beyond the payload", 9000, {{21, 'W'}, {22, 8000}}, 65535, 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Entry> entries = c.entries;
    if (entries.size() == 1000) {  // the tags that count at its end
      entries[997] = {20, 20000};
      entries[998] = {19, 'N'};
      entries[999] = {22, 6000};  // inside the directory itself
    }
    Bytes payload = Generate(c.size + (c.size & 1), [](size_t i) {
      return static_cast<uint8_t>(i * 13 + i / 251);
    });
    PutBE16At(payload, 0, c.count != 0 ? c.count : static_cast<uint16_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      const bool array = e.tag == 20 || e.tag == 22;
      const uint32_t value = array ? kStart + e.at : static_cast<uint32_t>(e.at) << 24;
      Bytes entry = Cat({BE16(e.tag), BE16(array ? 5 : 2), BE32(array ? 3 : 2), BE32(value)});
      std::copy(entry.begin(), entry.end(), payload.begin() + 2 + 12 * i);
    }
    GpsRecord want{};
    avimemo::DecodeGpsDirectory(payload.data(), static_cast<uint32_t>(payload.size()), kStart,
                                want);

    SubChunkCall call(c.size, payload, kStart - 4);
    ASSERT_EQ(call.Run(Reader::Gps), ST_OK);
    EXPECT_EQ(call.Advanced(), 4 + payload.size());
    EXPECT_EQ(call.Consumed(), 4 + payload.size());
    EXPECT_EQ(call.ChunkConsumed(), 4 + payload.size());
    EXPECT_LE(call.file.bytesRead, 4 + c.mostRead);
    EXPECT_EQ(std::memcmp(&Record(), &want, sizeof want), 0);
    Record() = GpsRecord();
  }
}

// A size of 0xFFFFFFFF in any private sub-chunk: every reader refuses it,
// whether or not it serves a request, and nothing is written.
TEST(PrivateChunks, EveryReaderRefusesASizeOf0xFFFFFFFF) {
  const struct {
    const char* tag;
    avimemo::RequestKind kind;  // the walk's one request
  } cases[] = {
      {"ucmt", avimemo::REQ_UCMT},      {"ucmt", avimemo::REQ_MNRT},
      {"mnrt", avimemo::REQ_MNRT},      {"mnrt", avimemo::REQ_UCMT},
      {"cmem", avimemo::REQ_MEMO_ROOT}, {"cmem", avimemo::REQ_UCMT},
      {"zdc2", avimemo::REQ_UCMT},      {"thum", avimemo::REQ_UCMT},
      {"sgps", avimemo::REQ_MNRT},      {"egps", avimemo::REQ_MNRT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + ", request " + std::to_string(c.kind));
    Record() = GpsRecord();
    // The payload that a wrapped size would read, and behind it what a
    // walk that read on would serve.
    const Bytes payload = GpsPayload(GpsPosition('N', Dms(1, 2, 3), 'E', Dms(4, 5, 6)), 0);
    TempFile movie(Avi({Junk({ChunkSized(c.tag, 0xFFFFFFFFu, payload),
                              UserComment(kAscii, "behind"), MakerNote("behind")})}));
    std::array<uint8_t, 256> text;
    text.fill(kUntouched);
    int16_t code = -1;
    avimemo::UserCommentTarget comment{&code, text.data()};
    uint16_t count = 0, length1 = 0, length2 = 0;
    int16_t rootCode = -1;
    uint8_t text1[2048], text2[2048];
    avimemo::ItemEntry entries[2];
    avimemo::MemoRootTarget root{&count, &rootCode, &length1, text1, &length2, text2, entries, 2};
    void* target = c.kind == avimemo::REQ_UCMT       ? static_cast<void*>(&comment)
                   : c.kind == avimemo::REQ_MEMO_ROOT ? static_cast<void*>(&root)
                                                      : static_cast<void*>(text.data());
    avimemo::ChunkRequest request;
    request = avimemo::ChunkRequest{c.kind, target};
    avimemo::ReaderContext context;
    context.gps = &Record();
    FaultFile file;
    EXPECT_EQ(avimemo::ScanAviFileWith(file, movie.c_str(), &request, 1,
                                       avimemo::MovieWalk(&context)),
              ST_ALLOC_FAILED);
    EXPECT_TRUE(file.ClosedAtEnd());
    EXPECT_EQ(file.callsAfterClose, 0u);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(text[0], kUntouched);
    EXPECT_EQ(rootCode, -1);
    EXPECT_EQ(Record().latitudeRef[0], 0);
  }
}

}  // namespace
