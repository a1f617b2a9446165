// The "hdrl" and "INFO" list readers, called directly on a file that holds
// the list's sub-chunks (what follows the list type) and then whatever lies
// behind the list.  Every case checks where the reader left the file: a
// reader that stops anywhere but the end of its list, or reads past it, has
// lost the walker's place in the RIFF tree.
#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chunks/header_list.h"
#include "core/request.h"
#include "fault_file.h"
#include "reader_call.h"
#include "riffkit.h"
#include "temp_file.h"
#include "test_seams.h"

using namespace riffkit;
using avimemo::ST_ALLOC_FAILED;
using avimemo::ST_OK;
using avimemo::ST_READ_FAILED;
using avimemo::Status;
using avimemo_test::FaultFile;
using avimemo_test::Pattern;
using avimemo_test::TempFile;

namespace {

enum class Which { Hdrl, Info };

// One call of a list reader with a one-entry request list whose target is a
// 256-byte buffer filled with kUntouched.
class ListCall : public avimemo_test::ReaderCall {
 public:
  // file: the list's sub-chunks, then `after`; the reader is told that the
  // list holds list.size() bytes unless listSize says otherwise.
  ListCall(const Bytes& list, const Bytes& after = {}) : tmp_(Cat({list, after})) {
    listSize = static_cast<uint32_t>(list.size());
  }

  Status Run(Which which, int32_t index = 0) {
    if (file.Open(tmp_.c_str()) == 0) return -1;
    chunkRemaining = listSize;
    auto reader = which == Which::Hdrl ? avimemo::ReadHeaderList : avimemo::ReadInfoList;
    uint8_t* wanted = index == -1 ? nullptr : target.data();
    return InCursor([&](avimemo::Cursor& c) { return reader(c, wanted, &pending); });
  }

  uint32_t listSize;

 private:
  TempFile tmp_;
};

struct OkCase {
  const char* what;
  Which which;
  Bytes list;
  Bytes after;         // behind the list: never to be read
  bool served;
  std::string text;    // what the target must start with when served
};

// Every ST_OK return leaves the file at the end of the list with the list's
// counter at 0, and writes exactly the wanted text or nothing.
void ExpectOk(const OkCase& c) {
  SCOPED_TRACE(c.what);
  ListCall call(c.list, c.after);
  ASSERT_EQ(call.Run(c.which), ST_OK);
  EXPECT_EQ(call.chunkRemaining, 0u);
  EXPECT_EQ(call.Consumed(), call.listSize);
  EXPECT_EQ(call.file.GetPosition(), call.listSize);
  EXPECT_TRUE(call.file.IsOpen());
  EXPECT_EQ(call.pending, c.served ? 0u : 1u);
  size_t n = c.served ? c.text.size() : 0;
  EXPECT_EQ(call.Head(n), c.text.substr(0, n));
  EXPECT_TRUE(call.UntouchedFrom(n));
}

// A fake IDIT/IART that must not be read; it stands behind the list.
Bytes Outside(const char* tag) { return Text(tag, "outside"); }

TEST(HeaderList, FindsIditBehindWhatItPassesOver) {
  // avih with a size field that lies: honoured, 8 would land on the decoy at
  // body offset 8, and 100 would jump over the real IDIT.
  Bytes decoyBody = Cat({Fill(8), Text("IDIT", "WRNG"), Fill(56 - 8 - 12)});
  const OkCase cases[] = {
      {"avih, two stream lists, IDIT of 20, more behind it", Which::Hdrl,
       Cat({Avih(), VideoStreamList(32, 24, 1, 10), VideoStreamList(16, 16, 1, 10),
            Text("IDIT", "2011:05:14 09:30:00\n"), Chunk("JUNK", Fill(12))}),
       Outside("IDIT"), true, "2011:05:14 09:30:00\n"},
      {"avih size field 8: still 60 bytes", Which::Hdrl,
       Cat({ChunkSized("avih", 8, decoyBody), Text("IDIT", "real")}), {}, true, "real"},
      {"avih size field 100: still 60 bytes", Which::Hdrl,
       Cat({ChunkSized("avih", 100, Fill(56)), Text("IDIT", "real"), Fill(64)}), {}, true,
       "real"},
      {"nested LIST of odd size, no pad byte", Which::Hdrl,
       Cat({List("strl", {Chunk("strh", Fill(3))}), Text("IDIT", "next")}), {}, true, "next"},
      {"IDIT of 300 bytes: first 256, no NUL", Which::Hdrl, Text("IDIT", Pattern(300)), {},
       true, Pattern(256)},
      {"IDIT of size 0: served, nothing written", Which::Hdrl,
       Cat({Text("IDIT", ""), Text("IDIT", "second")}), {}, true, ""},
      {"a JUNK of 6 passed over by its size", Which::Hdrl,
       Cat({Chunk("JUNK", Fill(6)), Text("IDIT", "after")}), {}, true, "after"},
      {"an IDIT inside an unknown payload is not looked at", Which::Hdrl,
       Cat({Chunk("JUNK", Cat({Fill(4), Text("IDIT", "inner")})), Text("IDIT", "outer")}), {},
       true, "outer"},
      {"no IDIT", Which::Hdrl, Cat({Avih(), VideoStreamList(32, 24, 1, 10)}),
       Outside("IDIT"), false, ""},
      // Nothing may be taken from behind the list, whatever is left of it.
      {"list ends inside the 60 bytes of avih", Which::Hdrl, Cat({Str("avih"), Fill(20)}),
       Outside("IDIT"), false, ""},
      {"nested LIST larger than the rest", Which::Hdrl,
       ChunkSized("LIST", 100, Raw("strlxxxx")), Outside("IDIT"), false, ""},
      {"IDIT larger than the rest", Which::Hdrl, ChunkSized("IDIT", 50, Str("short")),
       Outside("IDIT"), false, ""},
      {"list ends inside IDIT's size field", Which::Hdrl, Raw({"IDIT\x05\x00", 6}),
       Outside("IDIT"), false, ""},
      {"list ends two bytes into a tag", Which::Hdrl, Cat({Avih(), Raw("ID")}),
       Outside("IDIT"), false, ""},
      {"unknown chunk of odd size ends the list", Which::Hdrl,
       Cat({Avih(), Chunk("ISMP", Raw("odd"))}), Outside("IDIT"), false, ""},

      {"IART after an unknown chunk of 8", Which::Info,
       Cat({Text("ISBJ", "abcdefgh"), Text("IART", "Ada")}), {}, true, "Ada"},
      {"IART of 300 bytes: first 256, no NUL", Which::Info, Text("IART", Pattern(300)),
       Outside("IART"), true, Pattern(256)},
      {"IART of size 0: served, nothing written", Which::Info,
       Cat({Text("IART", ""), Text("IART", "second")}), {}, true, ""},
      {"an IART inside an unknown payload is not looked at", Which::Info,
       Cat({Chunk("ISBJ", Cat({Raw("abcd"), Text("IART", "inside")})), Text("IART", "real")}),
       {}, true, "real"},
      {"no IART", Which::Info, Cat({Text("INAM", "Title"), Text("ISFT", "cam")}),
       Outside("IART"), false, ""},
      {"passed-over chunk larger than the rest", Which::Info,
       ChunkSized("INAM", 100, Str("Titl")), Outside("IART"), false, ""},
      {"IART larger than the rest", Which::Info, ChunkSized("IART", 9, Str("Ada")),
       Outside("IART"), false, ""},
      {"unknown chunk of odd size at the end", Which::Info,
       Cat({Text("ISFT", "cam"), Chunk("ICRD", Raw({"2011\0", 5}))}), Outside("IART"), false, ""},
  };
  for (const OkCase& c : cases) ExpectOk(c);
}

// Every sub-chunk but "avih" and the wanted one is passed over by its size,
// whatever its tag (a size of 5 that were only stepped over four bytes at a
// time would miss the IART), and after an odd size a 0x00 byte is the pad
// byte that RIFF writers put there.  Nothing is taken from behind the list.
TEST(HeaderList, PassesOverEveryOtherSubChunkBySizeAndItsPadByte) {
  const Bytes pad = {0};
  std::vector<OkCase> cases;
  for (const char* tag : {"INAM", "IGNR", "ICMT", "ICOP", "ISFT", "IARL", "ISBJ", "strd"}) {
    for (uint32_t size = 4; size <= 7; ++size) {
      const Bytes chunk = Chunk(tag, Raw(Pattern(size)));
      const bool odd = size % 2 != 0;
      for (Which which : {Which::Info, Which::Hdrl}) {
        const char* wanted = which == Which::Info ? "IART" : "IDIT";
        cases.push_back({"padded", which, Cat({chunk, odd ? pad : Bytes{}, Text(wanted, "Ada")}),
                         Outside(wanted), true, "Ada"});
        if (odd) {
          cases.push_back({"not padded", which, Cat({chunk, Text(wanted, "Ada")}),
                           Outside(wanted), true, "Ada"});
        }
      }
    }
  }
  const Bytes odd = Text("INAM", "Title");  // 13 bytes
  const OkCase more[] = {
      {"two odd chunks, both padded", Which::Info,
       Cat({odd, pad, Text("ISFT", "cam"), pad, Text("IART", "Ada")}), Outside("IART"), true,
       "Ada"},
      {"nested LIST of odd size with its pad byte", Which::Hdrl,
       Cat({Avih(), List("strl", {Chunk("strh", Fill(3))}), pad, Text("IDIT", "next")}), {},
       true, "next"},
      {"the pad byte is the list's last byte", Which::Info, Cat({odd, pad}), Outside("IART"),
       false, ""},
      {"one byte after an odd chunk that is no pad byte", Which::Info, Cat({odd, Str("I")}),
       Outside("IART"), false, ""},
      {"three bytes after an odd chunk", Which::Info, Cat({odd, Str("IAR")}), Outside("IART"),
       false, ""},
      {"a pad byte and three bytes", Which::Info, Cat({odd, pad, Str("IAR")}), Outside("IART"),
       false, ""},
      {"a pad byte and a tag that the list cuts short", Which::Info,
       Cat({odd, pad, Str("IART"), Raw({"\x03\0", 2})}), Outside("IART"), false, ""},
      {"an unknown chunk larger than the rest", Which::Info,
       Cat({ChunkSized("ISBJ", 100, Str("xx")), Text("IART", "in")}), Outside("IART"), false,
       ""},
      {"an unknown chunk larger than the rest, in hdrl", Which::Hdrl,
       Cat({Avih(), ChunkSized("JUNK", 20, Fill(8)), Text("IDIT", "in")}), Outside("IDIT"),
       false, ""},
      {"avih is 60 bytes in hdrl, sized in INFO", Which::Info,
       Cat({Chunk("avih", Fill(4)), Text("IART", "Ada")}), {}, true, "Ada"},
  };
  cases.insert(cases.end(), std::begin(more), std::end(more));
  for (const OkCase& c : cases) ExpectOk(c);
}

TEST(HeaderList, APadByteCostsNoSeekBack) {
  // The byte after an odd chunk is read with the tag after it: a pad byte
  // costs one more read of one byte, a writer that does not pad nothing.
  const Bytes odd = Text("INAM", "Title");
  for (bool padded : {true, false}) {
    SCOPED_TRACE(padded ? "padded" : "not padded");
    ListCall call(Cat({odd, padded ? Bytes{0} : Bytes{}, Text("IART", "Ada")}));
    ASSERT_EQ(call.Run(Which::Info), ST_OK);
    EXPECT_EQ(call.Head(3), "Ada");
    std::vector<uint32_t> reads = {4, 4, 4};  // INAM, its size; the next four bytes
    if (padded) reads.push_back(1);          // the last byte of "IART"
    reads.insert(reads.end(), {4, 3});       // IART's size and payload
    EXPECT_EQ(call.file.readSizes, reads);
    EXPECT_EQ(call.file.seekOffsets, (std::vector<int64_t>{5}));
  }
}

TEST(HeaderList, EveryRecognisedChunkIsOneSeekAndAvihSizeIsNotRead) {
  Bytes streams = VideoStreamList(32, 24, 1, 10);
  Bytes tail = Chunk("JUNK", Fill(12));
  ListCall call(Cat({Avih(), streams, streams, Text("IDIT", "2011:05:14 09:30:00\n"), tail}));
  ASSERT_EQ(call.Run(Which::Hdrl), ST_OK);
  // tag avih; tag and size of each LIST; tag, size and payload of IDIT.
  EXPECT_EQ(call.file.readSizes, (std::vector<uint32_t>{4, 4, 4, 4, 4, 4, 4, 20}));
  const int64_t list = static_cast<int64_t>(streams.size() - 8);
  EXPECT_EQ(call.file.seekOffsets,
            (std::vector<int64_t>{60, list, list, static_cast<int64_t>(tail.size())}));
}

TEST(HeaderList, WantedChunkFirstLeavesTheRestToOneSeek) {
  Bytes rest = Cat({Text("INAM", "Title"), Text("IGNR", "Doc"), Text("ICMT", "c"),
                    Text("ICOP", "(c)"), Text("ISFT", "cam")});
  ListCall call(Cat({Text("IART", "Ada"), rest}));
  ASSERT_EQ(call.Run(Which::Info), ST_OK);
  EXPECT_EQ(call.Head(3), "Ada");
  EXPECT_EQ(call.file.readCalls, 3u);  // tag, size, payload
  EXPECT_EQ(call.file.seekOffsets, (std::vector<int64_t>{static_cast<int64_t>(rest.size())}));
  EXPECT_EQ(call.file.GetPosition(), call.listSize);
}

TEST(HeaderList, IndexMinusOnePassesOverTheWholeListUnread) {
  for (Which which : {Which::Hdrl, Which::Info}) {
    ListCall call(Cat({Text("IDIT", "date"), Text("IART", "Ada")}));
    ASSERT_EQ(call.Run(which, -1), ST_OK);
    EXPECT_EQ(call.file.readCalls, 0u);
    EXPECT_EQ(call.file.seekOffsets, (std::vector<int64_t>{call.listSize}));
    EXPECT_EQ(call.chunkRemaining, 0u);
    EXPECT_EQ(call.pending, 1u);
    EXPECT_TRUE(call.UntouchedFrom(0));
  }
}

TEST(HeaderList, EmptyListReadsAndSeeksNothing) {
  for (Which which : {Which::Hdrl, Which::Info}) {
    ListCall call({}, Outside(which == Which::Hdrl ? "IDIT" : "IART"));  // list size 4
    ASSERT_EQ(call.Run(which), ST_OK);
    EXPECT_EQ(call.file.readCalls, 0u);
    EXPECT_EQ(call.file.seekCalls, 0u);
    EXPECT_EQ(call.Consumed(), 0u);
    EXPECT_EQ(call.pending, 1u);
    EXPECT_TRUE(call.UntouchedFrom(0));
  }
}

TEST(HeaderList, FailuresCloseTheFileAndWriteNothing) {
  struct Case {
    const char* what;
    Which which;
    Bytes list;
    uint32_t listSize;  // 0: the list's own size
    uint32_t shortRead, throwSeek, failAlloc;
    Status status;
    bool allocates;  // whether the payload buffer was had before the failure
  };
  Bytes hdrl = Cat({Avih(), VideoStreamList(32, 24, 1, 10), Text("IDIT", "date"), Fill(8)});
  Bytes info = Cat({Text("INAM", "Title"), Text("IART", "Ada")});
  const Case cases[] = {
      {"file ends inside a tag", Which::Hdrl, Raw("av"), 64, 0, 0, 0, ST_READ_FAILED, false},
      {"short read of a tag", Which::Hdrl, hdrl, 0, 1, 0, 0, ST_READ_FAILED, false},
      {"short read of a nested list's size", Which::Hdrl, hdrl, 0, 3, 0, 0, ST_READ_FAILED,
       false},
      {"short read of a passed-over chunk's size", Which::Info, info, 0, 2, 0, 0,
       ST_READ_FAILED, false},
      {"short read of IART's size", Which::Info, info, 0, 4, 0, 0, ST_READ_FAILED, false},
      {"short read of IDIT's payload", Which::Hdrl, hdrl, 0, 6, 0, 0, ST_READ_FAILED, true},
      {"seek over avih fails", Which::Hdrl, hdrl, 0, 0, 1, 0, ST_READ_FAILED, false},
      {"seek over a nested list fails", Which::Hdrl, hdrl, 0, 0, 2, 0, ST_READ_FAILED, false},
      {"seek over a passed-over chunk fails", Which::Info, info, 0, 0, 1, 0, ST_READ_FAILED,
       false},
      {"payload buffer cannot be had", Which::Info, info, 0, 0, 0, 1, ST_ALLOC_FAILED, false},
      // Inside what the list claims, but past the end of the file: refused
      // before any allocation.
      {"IDIT larger than the file", Which::Hdrl, ChunkSized("IDIT", 4000, Str("cut")), 5000, 0,
       0, 0, ST_READ_FAILED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListCall call(c.list);
    if (c.listSize != 0) call.listSize = c.listSize;
    call.file.ShortReadAt(c.shortRead);
    call.file.ThrowOnSeekAt(c.throwSeek);
    avimemo::ScratchTestReset(c.failAlloc);
    EXPECT_EQ(call.Run(c.which), c.status);
    EXPECT_EQ(avimemo::ScratchTestStats().allocations, c.allocates ? 1u : 0u);
    EXPECT_EQ(avimemo::ScratchTestStats().live, 0u);
    avimemo::ScratchTestReset(0);
    EXPECT_TRUE(call.file.ClosedAtEnd());
    EXPECT_EQ(call.file.callsAfterClose, 0u);
    EXPECT_EQ(call.pending, 1u);
    EXPECT_TRUE(call.UntouchedFrom(0));
  }
}

}  // namespace
