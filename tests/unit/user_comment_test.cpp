// The character-code prefix, the "ucmt" reader and GetAVIMemoFile.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "api/movie_readers.h"
#include "avimemo.h"
#include "chunks/char_code.h"
#include "chunks/user_comment.h"
#include "core/walker.h"
#include "fault_file.h"
#include "fixtures.h"
#include "temp_file.h"
#include "test_seams.h"

namespace avimemo_test {
namespace {

using namespace avimemo;
using namespace riffkit;

// Marks bytes nobody has written. A stray write of this same value would go unseen, so no expected
// text here contains 0xAA.
constexpr uint8_t kUnwritten = 0xAA;
// Preset for the host's code. It has to differ from the CC_ values, CC_OTHER included, or a stored
// code would look like an untouched one.
constexpr int16_t kNoCode = -7;

// What a host hands GetAVIMemoFile, with room past the 256 bytes it owns so
// that a write beyond them shows.
struct Host {
  Host() { std::memset(text, kUnwritten, sizeof text); }
  int16_t code = kNoCode;
  // 256 bytes that belong to the host and 44 behind them. An uncut copy of the 300-letter case
  // would fill bytes 256 to 299 and be caught.
  char text[300];

  // The first n bytes are expected, and nothing after them was written.
  void ExpectText(std::string_view expected) const {
    // Compares by length and not up to a NUL, because UTF-16 text such as "\0H\0i" holds NULs of
    // its own.
    EXPECT_EQ(expected, std::string_view(text, expected.size()));
    // The scan starts right behind the expected text, so even a single terminating NUL counts as a
    // write.
    for (size_t i = expected.size(); i < sizeof text; ++i) {
      if (static_cast<uint8_t>(text[i]) != kUnwritten) {
        ADD_FAILURE() << "byte " << i << " of the host's text was written";
        // One report is enough; an overrun would otherwise add a failure for each byte.
        return;
      }
    }
  }
  void ExpectUntouched() const {
    EXPECT_EQ(kNoCode, code);
    // With an empty expectation the scan covers all 300 bytes.
    ExpectText("");
  }
};

// Repeats the alphabet, so Letters(256) is exactly the first 256 bytes of Letters(300), which is
// what the cut case compares.
std::string Letters(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('a' + i % 26));
  return s;
}

// Goes through the public export, so a FaultFile that the caller has installed with ScopedWalkFile
// sees this walk too. The temporary file lasts until the call has returned.
int32_t ReadComment(const Bytes& movie, Host& host) {
  TempFile tmp(movie);
  return GetAVIMemoFile(tmp.c_str(), &host.code, host.text);
}

TEST(IdentifyCharCode, MatchesAllEightBytesExactly) {
  struct Case {
    std::string_view prefix;
    int16_t expected;
  };
  // The near misses differ in letter case, in spaces where NULs belong, or in the eighth byte
  // alone, so a comparison that stops at the first NUL or ignores case fails here.
  const Case cases[] = {
      {kAscii, CC_ASCII},
      {kJis, CC_JIS},
      {kUnicode, CC_UNICODE},
      {kSjis, CC_SJIS},
      {kLatin1, CC_8859_1},
      {{"\0\0\0\0\0\0\0\0", 8}, CC_OTHER},
      {{"ascii\0\0\0", 8}, CC_OTHER},
      {{"Unicode\0", 8}, CC_OTHER},
      {"ASCII   ", CC_OTHER},
      {"UNICODE ", CC_OTHER},
      {{"JIS\0\0\0\0X", 8}, CC_OTHER},
      {{"S-JIS\0\0\1", 8}, CC_OTHER},
      {{"8859-1\0 ", 8}, CC_OTHER},
      {{"SJIS\0\0\0\0", 8}, CC_OTHER},
      {{"ASCII\0\0\0", 8}, CC_ASCII},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix));
    // Guards the 8-byte copy below, and catches a table entry whose literal lost its NULs for want
    // of an explicit length.
    ASSERT_EQ(8u, c.prefix.size());
    // Bytes after the eighth must play no part.
    uint8_t bytes[12];
    std::memcpy(bytes, c.prefix.data(), 8);
    std::memcpy(bytes + 8, "XYZ!", 4);
    EXPECT_EQ(c.expected, IdentifyCharCode(bytes));
  }
}

TEST(GetAVIMemoFile, HandsTheHostTheCodeAndAtMost256TextBytesWithNoNulAdded) {
  struct Case {
    const char* name;
    std::string payload;  // as the sub-chunk holds it: prefix, then text
    int16_t code;
    std::string text;     // what reaches the host
  };
  // The length is needed: built from the bare literal, the string would end at its leading NUL and
  // be empty.
  const std::string unicode("\0H\0i\0!", 6);
  const Case cases[] = {
      {"ascii", std::string(kAscii) + "Harbour at dawn", CC_ASCII, "Harbour at dawn"},
      {"shift-jis bytes", std::string(kSjis) + "\x93\xfa\x96\x7b", CC_SJIS, "\x93\xfa\x96\x7b"},
      {"unicode bytes as stored", std::string(kUnicode) + unicode, CC_UNICODE, unicode},
      {"eight NULs: no code, text still copied", std::string(8, '\0') + "no code", CC_OTHER,
       "no code"},
      {"prefix only", std::string(kJis), CC_JIS, ""},
      {"256 text bytes", std::string(kLatin1) + Letters(256), CC_8859_1, Letters(256)},
      {"300 text bytes cut to 256", std::string(kLatin1) + Letters(300), CC_8859_1,
       Letters(256)},
      // Too short for a prefix: no code, no text, and nothing looked at past
      // the payload (the NUL after "ASCII\0\0" would complete a match).
      {"empty payload", "", CC_OTHER, ""},
      {"three bytes", "ASC", CC_OTHER, ""},
      {"seven bytes", std::string("ASCII\0\0", 7), CC_OTHER, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    // The export returns 0 here as it does when no comment is found, so only the code and the text
    // tell the outcome. The maker note puts further file bytes behind the payload for an overlong
    // read to pick up.
    EXPECT_EQ(0, ReadComment(Movie({Chunk("ucmt", Raw(c.payload)), MakerNote("after")}), host));
    EXPECT_EQ(c.code, host.code);
    host.ExpectText(c.text);
  }
}

TEST(GetAVIMemoFile, WritesNothingWhenTheWalkFindsNoComment) {
  Bytes cut = Avi({Junk({UserComment(kAscii, "Harbour at dawn")})});
  // Takes " dawn" off the end: the header still promises 23 payload bytes but 18 are left, the
  // prefix and "Harbour at". That part must not reach the host.
  cut.resize(cut.size() - 5);
  struct Case {
    const char* name;
    Bytes movie;
  };
  // The walk ends in different ways here: the header is refused, the body runs out without a
  // comment, the payload cannot be read whole, or an unknown sub-tag closes the private area
  // before the comment.
  const Case cases[] = {
      {"not a RIFF file", Str("Harbour at dawn, a text file")},
      {"not an AVI movie", Riff("WAVE", {Junk({UserComment(kAscii, "hi")})})},
      {"no comment", Movie({MakerNote("lens")})},
      {"file ends inside the comment", cut},
      {"comment larger than the rest of the file",
       Avi({Junk({ChunkSized("ucmt", 1000, Raw(std::string(kAscii) + "hi"))})})},
      {"comment of 0xFFFFFFFF bytes",
       Avi({Junk({ChunkSized("ucmt", 0xFFFFFFFFu, Raw(std::string(kAscii) + "hi"))})})},
      {"comment behind an unknown sub-chunk",
       Movie({Chunk("zzzz", Fill(2)), UserComment(kAscii, "hi")})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host host;
    EXPECT_EQ(0, ReadComment(c.movie, host));
    host.ExpectUntouched();
  }

  Host host;
  EXPECT_EQ(0, GetAVIMemoFile(MissingPath().c_str(), &host.code, host.text));
  host.ExpectUntouched();
}

// The payload buffer: refused sizes never reach the allocator, a failed
// allocation closes the file, and a good read releases what it took.
TEST(ReadUserComment, AllocatesOnePayloadBufferOnlyForWhatTheFileHolds) {
  struct Case {
    const char* name;
    Bytes ucmt;
    // Handed to ScratchTestReset: 0 lets the read have its buffer, 1 makes its allocation fail.
    uint64_t failAllocation;
    Status expected;
    // Counts only allocations that succeeded, so the failing case expects 0 as well.
    uint64_t allocations;
  };
  const Bytes payload = Raw(std::string(kAscii) + "hi");
  // The two oversized cases both stop before allocating but differ in status: 1000 bytes is a
  // failed read, 0xFFFFFFFF a failed allocation. One byte added to the latter would wrap a 32-bit
  // size to 0.
  const Case cases[] = {
      {"read", Chunk("ucmt", payload), 0, ST_OK, 1},
      {"larger than the rest of the file", ChunkSized("ucmt", 1000, payload), 0,
       ST_READ_FAILED, 0},
      {"0xFFFFFFFF bytes", ChunkSized("ucmt", 0xFFFFFFFFu, payload), 0, ST_ALLOC_FAILED, 0},
      {"allocation fails", Chunk("ucmt", payload), 1, ST_ALLOC_FAILED, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile tmp(Avi({Junk({c.ucmt})}));
    Host host;
    // The request holds just a pointer to this target, which in turn points into host, so both
    // must outlive the walk.
    UserCommentTarget target = {&host.code, reinterpret_cast<uint8_t*>(host.text)};
    ChunkRequest request;
    request = ChunkRequest{REQ_UCMT, &target};
    FaultFile file;
    ScopedWalkFile use(file);
    // Starts the counters afresh for each case, so that the figures below belong to this walk
    // alone.
    ScratchTestReset(c.failAllocation);

    // Calls the walker directly because GetAVIMemoFile returns 0 for failures too and would hide
    // the status.
    EXPECT_EQ(c.expected, ScanAviFile(tmp.c_str(), &request, 1, MovieWalk()));

    EXPECT_EQ(c.allocations, ScratchTestStats().allocations);
    EXPECT_EQ(0u, ScratchTestStats().live);
    EXPECT_TRUE(file.ClosedAtEnd());
    EXPECT_EQ(0u, file.callsAfterClose);
    if (c.expected == ST_OK) {
      // The buffer is one byte larger than the payload: 8 prefix bytes and "hi" make 10, so the
      // peak is 11.
      EXPECT_EQ(payload.size() + 1, ScratchTestStats().bytesPeak);
      EXPECT_EQ(CC_ASCII, host.code);
    } else {
      host.ExpectUntouched();
    }
  }
  // The last case asked for a failing allocation; this keeps that setting from reaching later
  // tests.
  ScratchTestReset(0);
}

TEST(ReadUserComment, APayloadTooShortForAPrefixStillServesTheRequest) {
  // Served, so the walk stops after the JUNK chunk and never meets the bad tag.
  TempFile tmp(Avi({Junk({Chunk("ucmt", Str("ASC"))}), Chunk("XXXX", {})}));
  Host host;
  UserCommentTarget target = {&host.code, reinterpret_cast<uint8_t*>(host.text)};
  ChunkRequest request;
  request = ChunkRequest{REQ_UCMT, &target};
  EXPECT_EQ(ST_OK, ScanAviFile(tmp.c_str(), &request, 1, MovieWalk()));
  // CC_OTHER in place of the preset kNoCode shows that the reader did store a code, although there
  // was no text to copy.
  EXPECT_EQ(CC_OTHER, host.code);
  host.ExpectText("");
}

TEST(GetAVIMemoFile, TheFirstCommentServesAndTheRestOfThePrivateAreaIsNotRead) {
  const Bytes first = UserComment(kAscii, "first comment");
  const Bytes second = UserComment(kUnicode, "second");
  const Bytes after = MakerNote("never read");
  // No fault is set; the file only records the reads and seeks. It must be installed before
  // ReadComment starts the walk.
  FaultFile file;
  ScopedWalkFile use(file);
  Host host;

  EXPECT_EQ(0, ReadComment(Movie({first, second, after}), host));

  EXPECT_EQ(CC_ASCII, host.code);
  host.ExpectText("first comment");
  ASSERT_FALSE(file.readSizes.empty());
  // Size less the 8 bytes of tag and length: 8 prefix bytes and 13 letters, 21 in all, taken in
  // one read.
  EXPECT_EQ(first.size() - 8, file.readSizes.back()) << "the first payload is the last read";
  ASSERT_FALSE(file.seekOffsets.empty());
  // One seek covers both remaining sub-chunks, headers included. Being the last seek, it also
  // shows that the walk passed over no chunk behind the private area.
  EXPECT_EQ(static_cast<int64_t>(second.size() + after.size()), file.seekOffsets.back());
  EXPECT_TRUE(file.ClosedAtEnd());
}

TEST(ReadUserComment, WithoutACommentRequestPassesOverTheCommentInOneSeek) {
  // A maker-note request gets the walker into the private area; the comment
  // on the way is only seeked over and the note behind it is still found.
  const std::string comment = Letters(33);
  TempFile tmp(Movie({UserComment(kAscii, comment), MakerNote("lens")}));
  uint8_t note[256];
  std::memset(note, kUnwritten, sizeof note);
  ChunkRequest request;
  request = ChunkRequest{REQ_MNRT, note};
  FaultFile file;
  ScopedWalkFile use(file);

  EXPECT_EQ(ST_OK, ScanAviFile(tmp.c_str(), &request, 1, MovieWalk()));

  // 8 prefix bytes and 33 letters make 41, a length by which the seek over the comment can be told
  // from the others.
  const uint32_t payloadSize = static_cast<uint32_t>(8 + comment.size());
  EXPECT_EQ(1, std::count(file.seekOffsets.begin(), file.seekOffsets.end(),
                          static_cast<int64_t>(payloadSize)));
  // A read of 41 bytes would mean that the payload was fetched with nobody asking for it.
  EXPECT_EQ(0, std::count(file.readSizes.begin(), file.readSizes.end(), payloadSize));
  EXPECT_EQ("lens", std::string(reinterpret_cast<const char*>(note), 4));
}

}  // namespace
}  // namespace avimemo_test
