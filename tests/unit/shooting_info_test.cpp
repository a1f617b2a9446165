// GetAVIMemoFileInfo end to end: the date decoded from fixed positions, the
// artist cut to 14 bytes, the GPS position of this call's own walk, the bytes
// of the record it must never write, and movies that ffmpeg wrote.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "avimemo.h"
#include "fixtures.h"
#include "riffkit.h"
#include "temp_file.h"
#include "test_seams.h"

using namespace riffkit;
using avimemo_test::FixtureNamed;
using avimemo_test::kFixtureArtist;
using avimemo_test::Movie;
using avimemo_test::TempFile;

namespace {

// A record filled with this byte shows which bytes a call left alone; a zero fill could not be
// told from zeros the call wrote.
constexpr uint8_t kHostFill = 0xAA;

// Works on the raw bytes, so the gaps between fields are filled too.
void HostFill(ShootingInfo& info) { std::memset(&info, kHostFill, sizeof info); }

// The temporary file object lives until the call has returned, so the path stays valid throughout
// the read.
int32_t ReadInfo(const Bytes& movie, ShootingInfo& info) {
  TempFile file(movie);
  return GetAVIMemoFileInfo(file.c_str(), &info);
}

std::string Hex(const ShootingInfo& info) {
  const auto* p = reinterpret_cast<const uint8_t*>(&info);
  std::string out;
  // Two hex digits, one separator and the terminator need exactly these four bytes; a wider format
  // needs a larger buffer.
  char byte[4];
  for (size_t i = 0; i < sizeof info; ++i) {
    std::snprintf(byte, sizeof byte, "%02x%s", p[i], i % 16 == 15 ? "\n" : " ");
    out += byte;
  }
  return out;
}

// Compares the raw record, gaps included, so both sides must start from the same fill or the
// comparison means nothing.
void ExpectSameBytes(const ShootingInfo& got, const ShootingInfo& want) {
  EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "got\n"
                                                      << Hex(got) << "want\n"
                                                      << Hex(want);
}

using Six = std::array<uint32_t, 6>;

struct Position {
  char latRef;
  Six lat;
  char lonRef;
  Six lon;
};
// Zeros, not the host fill: a successful call without a position has to write zeros here, and a
// field it merely skipped would still hold 0xAA.
const Position kNoPosition = {0, Six{}, 0, Six{}};

// Copies the record's plain array into a std::array, which compares by value; comparing two plain
// arrays would compare addresses.
Six Values(const uint32_t (&a)[6]) { return {a[0], a[1], a[2], a[3], a[4], a[5]}; }

// The second byte of each reference must be zero, so that the letter, or the absence of one, reads
// as a terminated string.
void ExpectPosition(const ShootingInfo& info, const Position& want) {
  EXPECT_EQ(info.latitudeRef[0], want.latRef);
  EXPECT_EQ(info.latitudeRef[1], 0);
  EXPECT_EQ(Values(info.latitude), want.lat);
  EXPECT_EQ(info.longitudeRef[0], want.lonRef);
  EXPECT_EQ(info.longitudeRef[1], 0);
  EXPECT_EQ(Values(info.longitude), want.lon);
}

// N 12 34' 56.7", E 98 7' 6.5": seconds with a denominator other than 1.
GpsDirectory Example() {
  return GpsPosition('N', Dms(12, 34, 567, 10), 'E', Dms(98, 7, 65, 10));
}
const Position kExample = {'N', Six{12, 1, 34, 1, 567, 10}, 'E', Six{98, 1, 7, 1, 65, 10}};

// Differs from Example() in both letters and in every degree, minute and second value, so a mix-up
// of the two shows in any field. Left out, the seconds' denominator is 1.
GpsDirectory Other() { return GpsPosition('S', Dms(33, 51, 54), 'W', Dms(151, 12, 34)); }
const Position kOther = {'S', Six{33, 1, 51, 1, 54, 1}, 'W', Six{151, 1, 12, 1, 34, 1}};

// A movie whose private area is built around the GPS sub-chunk(s) in it.
Bytes WithGps(const std::function<std::vector<Bytes>(const GpsStarts&)>& area) {
  // The area is built inside the callback because Gps needs its start position, and that depends
  // on everything placed ahead of it in the movie.
  return PlaceGps([&](const GpsStarts& s) { return Movie(area(s)); });
}

// Only the header list varies between the date cases; the artist and maker note stay fixed.
Bytes DatedMovie(const Bytes& hdrl) {
  return Avi({hdrl, Info({Text("IART", "Ada")}), Junk({MakerNote("note")})});
}

// The digits are taken from text positions 0-3, 5-6, 8-9, 11-12, 14-15 and 17-18. What stands
// between or behind them has no effect, and characters that are not digits are computed with, not
// rejected.
TEST(ShootingInfo, DecodesTheDateFromFixedPositions) {
  struct Case {
    const char* what;
    Bytes hdrl;
    uint16_t year;
    uint8_t month, day, hour, minute, second;
  };
  auto idit = [](std::string_view text) { return Hdrl({Avih(), Text("IDIT", text)}); };
  // A missing character counts as NUL, worth 0 - 48 = -48. Two of them give -48 * 10 - 48 = -528,
  // which is 240 in 8 bits; four give -48 * 1111 = -53328, which is 12208 in 16 bits. The 0xFF
  // case is -49 * 1000 + 11 = -48989, or 16547. Without an IDIT the result is that of an all-NUL
  // text, and the call still succeeds.
  const Case cases[] = {
      {"camera text", idit("2011:05:14 09:30:00"), 2011, 5, 14, 9, 30, 0},
      {"other separators, more behind", idit("2011/05/14.09-30-00 and so on\n"), 2011, 5, 14, 9,
       30, 0},
      {"slashes and dots", idit("1999.12.31/23.59.58"), 1999, 12, 31, 23, 59, 58},
      {"date only: NULs give 240", idit("2011:05:14"), 2011, 5, 14, 240, 240, 240},
      // Characters count as signed bytes: 0xFF is -1, so d = -49.
      {"a byte above 0x7F", idit("\xff" "011:05:14 09:30:00"), 16547, 5, 14, 9, 30, 0},
      {"no IDIT", Hdrl({Avih(), VideoStreamList(32, 24, 1, 10)}), 12208, 240, 240, 240, 240,
       240},
      {"no header list", Info({Text("ISFT", "cam")}), 12208, 240, 240, 240, 240, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShootingInfo info;
    HostFill(info);
    ASSERT_EQ(ReadInfo(DatedMovie(c.hdrl), info), AVIMEMO_ST_OK);
    EXPECT_EQ(info.year, c.year);
    EXPECT_EQ(info.month, c.month);
    EXPECT_EQ(info.day, c.day);
    EXPECT_EQ(info.hour, c.hour);
    EXPECT_EQ(info.minute, c.minute);
    EXPECT_EQ(info.second, c.second);
  }
}

// The field has no room for a terminator once the text reaches 14 bytes, so a reader of the record
// must bound it by the field size. Shorter text is followed by zeros up to the end.
TEST(ShootingInfo, ArtistIsCutToFourteenBytesWithZerosBehindAShorterOne) {
  struct Case {
    const char* what;
    std::optional<std::string> iart;
    std::string artist;  // all 14 bytes of the field
  };
  const std::string forty = "Ada Lindqvist and the Harbour Survey Team";
  const std::string z(14, '\0');
  // The sizes lie on both sides of the field's 14 bytes and of 256, and all the longer ones give
  // just their first 14 bytes. In the NUL case the name behind the zero must not reach the record;
  // 11 zeros follow "Ada" instead.
  const Case cases[] = {
      {"13 bytes", std::string("Ada Lindqvist"), std::string("Ada Lindqvist") + '\0'},
      {"14 bytes", std::string("Ada Lindqvist!"), "Ada Lindqvist!"},
      {"40 bytes", forty.substr(0, 40), forty.substr(0, 14)},
      {"256 bytes", std::string(256, 'x'), std::string(14, 'x')},
      {"300 bytes", std::string(300, 'y'), std::string(14, 'y')},
      {"a NUL inside ends the text", std::string("Ada\0Lindqvist!", 14),
       std::string("Ada") + std::string(11, '\0')},
      {"no IART", std::nullopt, z},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Bytes> info;
    // With no value the INFO list is still present but empty, so that case tests a missing tag and
    // not a missing list.
    if (c.iart) info.push_back(Text("IART", *c.iart));
    ShootingInfo got;
    HostFill(got);
    ASSERT_EQ(ReadInfo(Avi({SimpleHdrl("2011:05:14 09:30:00"), Info(info)}), got),
              AVIMEMO_ST_OK);
    // The explicit size is needed: a full field has no terminator, and zeros behind a short artist
    // are part of the check.
    EXPECT_EQ(std::string(got.artist, sizeof got.artist), c.artist);
  }
}

// The expected record starts from the same fill as the real one and is then set field by field, so
// any byte written in a gap breaks the comparison. The gaps come from alignment: the 32-bit arrays
// start at multiples of four, 12 and 40, and the record ends at 80.
TEST(ShootingInfo, FillsEveryFieldAndNeverTheThreeGaps) {
  Bytes movie = PlaceGps([](const GpsStarts& s) {
    return Avi({SimpleHdrl("2011:05:14 09:30:00"), Info({Text("IART", "Ada Lindqvist")}),
                Junk({Gps(Example(), s[0]), MakerNote("Lens 4.5-45mm")})});
  });
  ShootingInfo want;
  HostFill(want);  // bytes 9-11, 38-39 and 78-79 keep this
  want.year = 2011;
  want.month = 5;
  want.day = 14;
  want.hour = 9;
  want.minute = 30;
  want.second = 0;
  const uint32_t lat[6] = {12, 1, 34, 1, 567, 10};
  const uint32_t lon[6] = {98, 1, 7, 1, 65, 10};
  // Copying two bytes takes the literal's terminator along, which sets the second reference byte
  // to zero.
  std::memcpy(want.latitudeRef, "N", 2);
  std::memcpy(want.latitude, lat, sizeof lat);
  std::memcpy(want.longitudeRef, "E", 2);
  std::memcpy(want.longitude, lon, sizeof lon);
  std::memcpy(want.artist, "Ada Lindqvist", 14);  // 13 bytes and a zero

  ShootingInfo got;
  HostFill(got);
  ASSERT_EQ(ReadInfo(movie, got), AVIMEMO_ST_OK);
  ExpectSameBytes(got, want);
}

// Each case first reads a movie with another position, so that a position
// left behind by an earlier movie would show.
TEST(ShootingInfo, PositionIsOnlyEverTheOneThisWalkRead) {
  // The private area is walked in order and the walk ends at the maker note or at a sub-tag it
  // does not know. An sgps behind either one is never seen, yet the call succeeds and reports
  // zeros.
  struct Case {
    const char* what;
    Bytes movie;
    Position position;
  };
  const Case cases[] = {
      {"sgps ahead of mnrt", WithGps([](const GpsStarts& s) {
         // The odd-sized thumbnail ahead of sgps is stepped over, so a known sub-chunk in front
         // does not hide the position.
         return std::vector<Bytes>{Chunk("thum", Fill(3)), Gps(Example(), s[0]),
                                   MakerNote("note")};
       }),
       kExample},
      {"sgps behind mnrt: not reached", WithGps([](const GpsStarts& s) {
         return std::vector<Bytes>{MakerNote("note"), Gps(Example(), s[0])};
       }),
       kNoPosition},
      {"sgps and no mnrt: whole area visited", WithGps([](const GpsStarts& s) {
         return std::vector<Bytes>{UserComment(kAscii, "c"), Egps(Fill(3)),
                                   Gps(Example(), s[0])};
       }),
       kExample},
      {"unknown sub-tag ahead of sgps", WithGps([](const GpsStarts& s) {
         // The sgps here is valid and would be read on its own; the unknown tag ahead of it is
         // what ends the walk.
         return std::vector<Bytes>{Chunk("abcd", Fill(4)), Gps(Example(), s[0])};
       }),
       kNoPosition},
      {"no sgps", Movie({MakerNote("note")}), kNoPosition},
      {"no JUNK", Avi({SimpleHdrl("2011:05:14 09:30:00")}), kNoPosition},
  };
  const Bytes earlier = WithGps([](const GpsStarts& s) {
    return std::vector<Bytes>{Gps(Other(), s[0]), MakerNote("earlier")};
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShootingInfo info;
    ASSERT_EQ(ReadInfo(earlier, info), AVIMEMO_ST_OK);
    ExpectPosition(info, kOther);
    // Refilling after the first call rules out leftovers in the record itself. The expected zeros
    // can then only come from the second call, and a position from the earlier movie only from
    // state kept between calls.
    HostFill(info);
    ASSERT_EQ(ReadInfo(c.movie, info), AVIMEMO_ST_OK);
    ExpectPosition(info, c.position);
  }
}

// Several cases fail after the date has been decoded, so the record may be written only once the
// whole read has succeeded. Filling it in along the way would break this.
TEST(ShootingInfo, FailureLeavesEveryByteOfTheRecord) {
  struct Case {
    const char* what;
    Bytes movie;  // empty: no such file
    // Passed to ScratchTestReset: 0 lets allocations through, and 1 makes the date buffer's
    // request fail.
    uint64_t failAlloc;
    int32_t status;
  };
  Bytes good = PlaceGps([](const GpsStarts& s) {
    return Movie({Gps(Example(), s[0]), MakerNote("note")});
  });
  // Ends the file 10 bytes past the start of the artist's tag: 8 bytes of tag and size, then 2
  // bytes of text.
  Bytes cut(good.begin(), good.begin() + static_cast<long>(Find(good, "IART") + 10));
  Bytes notRiff = good;
  notRiff[3] = 'X';
  // The status depends on where the read stops. A wrong signature or form gives NOT_AVI, a
  // declared size that runs past the end of the file gives READ_FAILED, and the 0xFFFFFFFF maker
  // note gives ALLOC_FAILED, not a read error.
  const Case cases[] = {
      {"no such file", {}, 0, AVIMEMO_ST_OPEN_FAILED},
      {"not RIFF", notRiff, 0, AVIMEMO_ST_NOT_AVI},
      {"RIFF of another form", Riff("WAVE", {Chunk("fmt ", Fill(16))}), 0, AVIMEMO_ST_NOT_AVI},
      {"a chunk the file cuts short after the date was read",
       Avi({SimpleHdrl("2011:05:14 09:30:00"), ChunkSized("abcd", 64, Fill(4))}), 0,
       AVIMEMO_ST_READ_FAILED},
      {"file ends inside the artist", cut, 0, AVIMEMO_ST_READ_FAILED},
      {"IDIT larger than the file",
       Avi({ChunkSized("LIST", 5000, Cat({Str("hdrl"), ChunkSized("IDIT", 4000, Str("2011"))}))}),
       0, AVIMEMO_ST_READ_FAILED},
      {"maker note of size 0xFFFFFFFF",
       Avi({SimpleHdrl("2011:05:14 09:30:00"), Junk({ChunkSized("mnrt", 0xFFFFFFFFu, {})})}), 0,
       AVIMEMO_ST_ALLOC_FAILED},
      {"date buffer cannot be had", good, 1, AVIMEMO_ST_ALLOC_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShootingInfo want, got;
    HostFill(want);
    HostFill(got);
    avimemo::ScratchTestReset(c.failAlloc);
    // An empty movie stands for a path that does not exist; ReadInfo would instead create a file
    // of zero bytes, which is a different failure.
    int32_t st = c.movie.empty()
                     ? GetAVIMemoFileInfo(avimemo_test::MissingPath().c_str(), &got)
                     : ReadInfo(c.movie, got);
    // Clears the injected failure, so it cannot reach whatever allocates next.
    avimemo::ScratchTestReset(0);
    EXPECT_EQ(st, c.status);
    ExpectSameBytes(got, want);
  }
}

// An INFO list may end with an odd-sized chunk that the reader does not
// know and that its writer did not pad: the walk must go on at the next
// top-level chunk, not one byte off it.
TEST(ShootingInfo, OddUnknownChunkAtTheEndOfInfoDoesNotDerailTheWalk) {
  // The INFO list comes first, so both the date and the position depend on the walk finding the
  // next chunk. The ICRD payload is 5 bytes and Chunk adds no pad, leaving the tail odd.
  Bytes movie = PlaceGps([](const GpsStarts& s) {
    return Avi({Info({Text("ISFT", "cam"), Chunk("ICRD", Raw({"2011\0", 5}))}),
                SimpleHdrl("2011:05:14 09:30:00"),
                Junk({Gps(Example(), s[0]), MakerNote("note")})});
  });
  ShootingInfo info;
  ASSERT_EQ(ReadInfo(movie, info), AVIMEMO_ST_OK);
  EXPECT_EQ(info.year, 2011);
  EXPECT_EQ(info.second, 0);
  ExpectPosition(info, kExample);
  // The list has no IART, so the artist is 14 zeros and not text from a neighbouring tag.
  EXPECT_EQ(std::string(info.artist, 14), std::string(14, '\0'));
}

// The artist as ffprobe reads it (tests/fixtures/*/README.md), after
// unknown tags, odd sizes and their pad bytes as each writer lays them out.
TEST(ShootingInfo, ReadsMoviesOfOtherWriters) {
  struct Case {
    const char* file;    // under tests/fixtures
    std::string artist;  // the 14 bytes of the field
  };
  // The added zero brings the fixture's artist up to the full 14 bytes, as the comparison below
  // takes the whole field.
  const std::string ada = std::string(kFixtureArtist) + '\0';
  // "Jane Q Camera" has 13 bytes and needs the zero; "Jane Q. Camera" has 14 and fills the field
  // without one.
  const Case cases[] = {
      {"ffmpeg/artist_even_size.avi", std::string("Jane Q Camera") + '\0'},
      {"ffmpeg/artist_odd_size.avi", "Jane Q. Camera"},
      {"ffmpeg/info_odd_unknown_tail.avi", std::string(14, '\0')},
      {"writers/mencoder_title_artist.avi", ada},
      {"writers/gstreamer_title_artist.avi", ada},
      {"writers/ffmpeg_iarl_artist.avi", ada},
      {"writers/ffmpeg_odd_iarl_artist.avi", ada},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = std::string(AVIMEMO_SOURCE_DIR) + "/tests/fixtures/" + c.file;
    ShootingInfo info;
    HostFill(info);
    ASSERT_EQ(GetAVIMemoFileInfo(path.c_str(), &info), AVIMEMO_ST_OK);
    EXPECT_EQ(std::string(info.artist, 14), c.artist);
    // None of them writes an IDIT or a camera area.
    EXPECT_EQ(info.year, 12208);
    EXPECT_EQ(info.hour, 240);
    ExpectPosition(info, kNoPosition);
  }
}

// Pad bytes after odd sizes at the top level and in both lists, sub-chunks
// the list readers do not know, an XMP packet after the index: everything
// of the camera's is read.
TEST(ShootingInfo, ReadsAMovieWithPadBytesAndChunksOfOtherWriters) {
  // The same file serves both calls below, so the record and the comment are read from one
  // identical layout.
  TempFile movie(FixtureNamed("riff_pad_bytes").bytes);
  ShootingInfo info;
  HostFill(info);
  ASSERT_EQ(GetAVIMemoFileInfo(movie.c_str(), &info), AVIMEMO_ST_OK);
  EXPECT_EQ(info.year, 2011);
  EXPECT_EQ(info.minute, 30);
  EXPECT_EQ(std::string(info.artist, 14), std::string(kFixtureArtist) + '\0');
  EXPECT_EQ(info.latitudeRef[0], 'N');
  EXPECT_EQ(info.latitude[0], 35u);
  // Starts the code at -1 and the text empty, so the expected comment can only come from the call.
  int16_t code = -1;
  char text[AVIMEMO_COMMENT_CAP] = {};
  GetAVIMemoFile(movie.c_str(), &code, text);
  EXPECT_EQ(code, AVIMEMO_CC_ASCII);
  EXPECT_STREQ(text, "Harbour at dawn");
}

// Two movies with entirely different positions are read at the same time. If the position were
// kept in storage shared between calls, one thread would sooner or later report the other's
// values.
TEST(ShootingInfo, CallsOnTwoThreadsEachGetTheirOwnPosition) {
  TempFile a(WithGps([](const GpsStarts& s) {
    return std::vector<Bytes>{Gps(Example(), s[0]), MakerNote("a")};
  }));
  TempFile b(WithGps([](const GpsStarts& s) {
    return std::vector<Bytes>{Gps(Other(), s[0]), MakerNote("b")};
  }));
  // Each thread writes only its own tally, and the main thread reads them after the joins, so no
  // lock is needed.
  struct Tally {
    int calls = 0, wrong = 0;
  };
  auto run = [](const TempFile* movie, const Position* want, Tally* tally) {
    for (int i = 0; i < 300; ++i) {
      ShootingInfo info;
      // Filled anew in each round, so the correct position from the round before cannot pass for
      // this one's result.
      HostFill(info);
      int32_t st = GetAVIMemoFileInfo(movie->c_str(), &info);
      ++tally->calls;
      // A failed call counts as wrong as well. Mismatches are tallied instead of asserted here, so
      // a failure shows up as one count per thread.
      bool same = st == AVIMEMO_ST_OK && info.latitudeRef[0] == want->latRef &&
                  info.longitudeRef[0] == want->lonRef && Values(info.latitude) == want->lat &&
                  Values(info.longitude) == want->lon;
      if (!same) ++tally->wrong;
    }
  };
  Tally ta, tb;
  // The threads hold pointers to locals of this test, so both joins must come before it returns.
  std::thread first(run, &a, &kExample, &ta);
  std::thread second(run, &b, &kOther, &tb);
  first.join();
  second.join();
  // The call count shows that the loop ran to its end; without it, zero wrong results could also
  // mean that nothing was compared.
  EXPECT_EQ(ta.calls, 300);
  EXPECT_EQ(ta.wrong, 0);
  EXPECT_EQ(tb.calls, 300);
  EXPECT_EQ(tb.wrong, 0);
}

}  // namespace
