// The movies of the Windows test host (tests/host): dump_fixtures --host DIR
// writes them, tests/host/make_fixtures.py writes beside them what the host
// must see for each.  Most are small hand-laid files: every size is exact,
// and no pad byte follows an odd-sized chunk, so where a reader looks for the
// next tag is part of what the cases check.  Three start from a tiny movie
// that ffmpeg wrote (tests/fixtures/ffmpeg/artist_host_test.avi), for the
// layout of a real muxer.
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fixtures.h"

namespace avimemo_test {

using namespace riffkit;

namespace {

// ---- GetAVIMemoFile ---------------------------------------------------------

Bytes Hdrl0() { return Hdrl({Chunk("avih", Fill(56))}); }
Bytes Movi() {
  return List("movi", {Chunk("00dc", Generate(10, [](size_t i) { return uint8_t(i); }))});
}
Bytes Idx1() { return Chunk("idx1", Cat({Str("00dc"), LE32(0x10), LE32(4), LE32(10)})); }

// The header list, a JUNK around the private sub-chunks, movi and idx1.
Bytes PrivateMovie(const std::vector<Bytes>& area) {
  return Avi({Hdrl0(), Junk(area), Movi(), Idx1()});
}
// The same without movi and idx1, for cuts near the end of the area.
Bytes AreaOnly(const std::vector<Bytes>& area) { return Avi({Hdrl0(), Junk(area)}); }

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Text bytes that are neither printable nor free of NULs: copied as they are.
std::string Binary(size_t n) {
  return AsText(Generate(n, [](size_t i) { return uint8_t(i * 7 + 3); }));
}

void AddCommentMovies(std::vector<NamedFixture>& all, const Bytes& ffmpegMovie) {
  auto add = [&all](std::string name, Bytes bytes) {
    all.push_back({std::move(name), std::move(bytes)});
  };
  // Movies whose private area is one user comment.
  struct OneComment {
    const char* name;
    std::string_view prefix;
    std::string text;
  };
  const OneComment single[] = {
      {"ascii", kAscii, "Lake shore, morning"},
      {"jis", kJis, "\x1b$B$3$s\x1b(B"},
      {"unicode", kUnicode, {"M\0e\0m\0o\0", 8}},
      {"sjis", kSjis, "\x83\x81\x83\x82"},
      {"latin1", kLatin1, "Caf\xe9"},
      // The prefix is compared on all 8 bytes, case and NULs included.
      {"prefix_lower_case", {"ascii\0\0\0", 8}, "abc"},
      {"prefix_all_nul", {"\0\0\0\0\0\0\0\0", 8}, "still copied"},
      {"prefix_blank_padded", "ASCII   ", "abc"},
      // The text is cut at 256 bytes and never gets a NUL of its own.
      {"text_300", kAscii, Binary(300)},
      {"text_256", kAscii, Binary(256)},
      {"text_255", kAscii, Binary(255)},
      {"prefix_only", kUnicode, ""},
  };
  for (const OneComment& c : single) add(c.name, PrivateMovie({UserComment(c.prefix, c.text)}));
  add("first_of_two",
      PrivateMovie({UserComment(kAscii, "first"), UserComment(kJis, "second comment")}));
  // Passed-over sub-chunks and lists of odd size, with no pad bytes.
  add("behind_odd_chunks",
      Avi({Chunk("LIST", Str("hdrlxyz")), Chunk("idx1", Str("12345")),
           Junk({Chunk("thum", Raw("\xff\xd8\xff")), Chunk("zdc2", Fill(41, 'z')),
                 Chunk("mnrt", Str("maker")), UserComment(kAscii, "found")}),
           Movi()}));
  // A top-level chunk of a tag the walk does not know is passed over by its
  // size, and so is the pad byte after an odd one.
  add("unknown_top_level", Avi({Chunk("strl", Str("1234")), Junk({UserComment(kAscii, "x")})}));
  add("behind_pad_bytes",
      Avi({PaddedChunk("_PMX", Str("<x />")), PaddedChunk("LIST", Str("hdrlxyz")),
           PaddedChunk("idx1", Str("12345")), Junk({UserComment(kAscii, "padded")})}));
  // The walk seeks over what it does not need, however large.
  add("behind_large_movi",
      Avi({Hdrl0(), List("movi", {Fill(300000)}), Junk({UserComment(kAscii, "far")})}));
  // A JUNK chunk that claims more than the file holds: the comment inside is
  // whole, so it is delivered.
  add("junk_size_too_large",
      Avi({Hdrl0(), ChunkSized("JUNK", 100000, UserComment(kAscii, "whole"))}));
  // Nothing is written in any of these.
  add("unknown_subtag_first",
      PrivateMovie({Chunk("abcd", Str("1234")), UserComment(kAscii, "hidden")}));
  add("no_junk", Avi({Hdrl0(), Movi(), Idx1()}));
  add("empty_junk", PrivateMovie({}));
  add("form_wave", Riff("WAVE", {Junk({UserComment(kAscii, "x")})}));
  Bytes rifx = PrivateMovie({UserComment(kAscii, "x")});
  rifx[3] = 'X';
  add("not_riff", rifx);
  const std::string digits = AsText(Generate(100, [](size_t i) { return uint8_t('0' + i % 10); }));
  add("cut_inside_text", DropLast(AreaOnly({UserComment(kAscii, digits)}), 50));
  add("cut_inside_size", DropLast(AreaOnly({UserComment(kAscii, "x")}), 8 + 1 + 2));
  add("cut_inside_header", Cut(Avi({Junk({UserComment(kAscii, "x")})}), 6));
  add("empty_file", {});
  // "missing_file" is named by the expectations and never written.

  // A real muxer's layout around the private area.  Its own JUNK holds
  // zeros, which is no sub-chunk the camera writes: the walk leaves the
  // private area there and passes over every later JUNK whole, so only a
  // comment stored before it is found.
  std::vector<Bytes> chunks = TopLevelChunks(ffmpegMovie);
  const Bytes comment = Junk({UserComment(kAscii, "from the camera")});
  add("ffmpeg_plain", Avi(chunks));
  std::vector<Bytes> after = chunks;
  after.insert(after.begin() + 1, comment);
  add("ffmpeg_comment_after_hdrl", Avi(after));
  std::vector<Bytes> atEnd = chunks;
  atEnd.push_back(comment);
  add("ffmpeg_comment_at_end", Avi(atEnd));
}

// ---- GetAVIMemoFileInfo -----------------------------------------------------

const Triple kLat = Dms(12, 34, 567, 10);
const Triple kLon = Dms(98, 7, 65, 10);

// avih, a stream list of zeros, then IDIT when there is a date.
Bytes InfoHdrl(const std::optional<std::string>& date) {
  std::vector<Bytes> children = {Chunk("avih", Fill(56)),
                                 List("strl", {Chunk("strh", Fill(56)), Chunk("strf", Fill(40))})};
  if (date) children.push_back(Text("IDIT", *date));
  return Hdrl(children);
}

Bytes InfoList(std::string_view artist) {
  return Info({Text("ISFT", "CamFW 1.02"), Text("IART", artist)});
}

enum class Sub { kGps, kMakerNote, kThumbnail };

// The lists, then a JUNK of the private sub-chunks in the order given, the
// GPS one pointing at its arrays where it lands, then movi and idx1.
Bytes InfoMovie(const std::vector<Bytes>& lists, const std::vector<Sub>& area) {
  return PlaceGps([&](const GpsStarts& s) {
    std::vector<Bytes> sub;
    for (Sub what : area) {
      switch (what) {
        case Sub::kGps:
          sub.push_back(Gps(GpsPosition('N', kLat, 'E', kLon), s[0]));
          break;
        case Sub::kMakerNote:
          sub.push_back(MakerNote("maker note 0123456789"));
          break;
        case Sub::kThumbnail:
          sub.push_back(Chunk("thum", Raw("\xff\xd8\xff")));
          break;
      }
    }
    std::vector<Bytes> top = lists;
    top.push_back(Junk(sub));
    top.push_back(Movi());
    top.push_back(Idx1());
    return Avi(top);
  });
}

void AddInfoMovies(std::vector<NamedFixture>& all) {
  auto add = [&all](std::string name, Bytes bytes) {
    all.push_back({std::move(name), std::move(bytes)});
  };
  const std::string date("2011:05:14 09:30:00\0", 20);
  const std::string artist = "Ada Lindqvist";
  const std::vector<Bytes> lists = {InfoHdrl(date), InfoList(artist)};
  const std::vector<Sub> gpsFirst = {Sub::kGps, Sub::kMakerNote};
  add("info_full", InfoMovie(lists, gpsFirst));
  add("info_artist_14", InfoMovie({InfoHdrl(date), InfoList("Ada Lindqvists")}, gpsFirst));
  add("info_artist_40",
      InfoMovie({InfoHdrl(date), InfoList("Ada Lindqvist, Northern Survey Team 2011")}, gpsFirst));
  // The walk stops at the maker note: a GPS sub-chunk behind it is not read.
  add("info_gps_behind_mnrt", InfoMovie(lists, {Sub::kMakerNote, Sub::kGps}));
  // Without a maker note the whole private area is visited.
  add("info_gps_no_mnrt", InfoMovie(lists, {Sub::kThumbnail, Sub::kGps}));
  add("info_no_idit", InfoMovie({InfoHdrl(std::nullopt), InfoList(artist)}, gpsFirst));
  add("info_date_separators",
      InfoMovie({InfoHdrl("2011/05/14-09.30.00"), InfoList(artist)}, gpsFirst));
  add("info_date_only", InfoMovie({InfoHdrl("2011:05:14"), InfoList(artist)}, gpsFirst));
  add("info_no_lists", InfoMovie({}, gpsFirst));
  // The artist claims more bytes than its list holds: the rest of the list
  // is passed over and the artist is not served.
  const Bytes longArtist = ChunkSized("IART", 100000, Str("short"));
  add("info_artist_beyond_list",
      Avi({InfoHdrl(date), Chunk("LIST", Cat({Str("INFO"), longArtist}))}));
  // The list and the RIFF body claim those bytes too, the file does not hold
  // them: refused before any allocation, nothing of the record written.
  Bytes beyondFile =
      Avi({InfoHdrl(date), ChunkSized("LIST", 100020, Cat({Str("INFO"), longArtist}))});
  SetRiffSize(beyondFile, 200000);
  add("info_artist_beyond_file", beyondFile);
  add("info_cut_in_hdrl", Cut(Avi({InfoHdrl(date)}), 60));
  // Cut after the size field of the list's odd last sub-chunk: its bytes
  // and the pad byte are missing, and none of them is looked for.  Cut
  // inside that size field: the list cannot be passed over.
  add("info_odd_last_cut", DropLast(InfoWithOddLastSubChunk(), 4));
  add("info_odd_last_cut_in_size", DropLast(InfoWithOddLastSubChunk(), 6));
}

// ---- Memo exports -----------------------------------------------------------

// Segment headers with their bytes 0-1 and 4-15 set, which nothing reads.
Segment Header(uint16_t next = 0, Bytes extension = {}) {
  return Segment()
      .Lead(1)
      .Unused(Generate(12, [](size_t i) { return uint8_t(i + 1); }))
      .Next(next)
      .Extension(std::move(extension));
}

Bytes RootSegment(uint16_t count, std::string_view code, std::string_view text1,
                  std::string_view text2, std::string_view skipped, const Bytes& table,
                  const Bytes& rest = {}, Bytes extension = {}, RootLengths lie = {}) {
  return MemoSegment(Cat({MemoRootBody(count, code, text1, text2, Raw(skipped), table, lie), rest}),
                     Header(0, std::move(extension)));
}

Bytes ItemSegment(std::string_view block, uint16_t next, const Bytes& rest, Bytes extension) {
  return MemoSegment(MemoItemBody(Raw(block), std::nullopt, rest),
                     Header(next, std::move(extension)));
}

Bytes MemoMovie(const std::vector<Bytes>& segments) {
  return PrivateMovie({Chunk("thum", Raw("\xff\xd8\xff")), Memo(segments)});
}

void AddMemoMovies(std::vector<NamedFixture>& all) {
  auto add = [&all](std::string name, Bytes bytes) {
    all.push_back({std::move(name), std::move(bytes)});
  };
  // Entries 0-2 of the item table; a NUL inside a text is copied like any byte.
  const Bytes table = {0x00, 0xFF, 0x00, 0x05, 0x00, 0x03, 0x01, 0x09, 0x01, 0x03, 0x00, 0x09};
  const Bytes firstTwo = Cut(table, 8);
  add("memo_root", MemoMovie({RootSegment(4, kSjis, {"Line 7\0check", 12}, "Inspector: K. Obi",
                                          "passed over", table, Fill(3, 0x07), Fill(4, 0xEE))}));
  Bytes longText = Generate(3000, [](size_t i) { return uint8_t((i * 11 + 1) % 251 + 1); });
  add("memo_root_long_text", MemoMovie({RootSegment(0, kUnicode, AsText(longText), "", "", {})}));
  // A passed-over field length of 0 declares 4294967294 bytes: refused,
  // after the texts, before the table.
  RootLengths zeroSkip;
  zeroSkip.k = 0;
  add("memo_root_skip_too_large",
      MemoMovie({RootSegment(2, kAscii, "kept", "also kept", "", firstTwo, {}, {}, zeroSkip)}));

  struct Item {
    std::string_view block;
    uint16_t next;
  };
  const Item chain[] = {
      {"BARCODE_2D_DATA,2,3,abc5,hello", 2},
      {"BARCODE_2D_DATA,1,2,xy", 0},
      {"BARCODE_MODE3_DATA,1,4,wxyz", 0},
      {"BARCODE_2D_DATA,1,1,q", 4},   // names itself: the chain ends at the repeat
      {"PLAIN_TEXT_MEMO,1,2,no", 0},  // no barcode record
      {"BARCODE_2D_DATA,1,2,ok", 5},  // leads to the one that is none
  };
  std::vector<Bytes> segments = {RootSegment(2, kAscii, "chain", "", "", firstTwo)};
  for (size_t i = 0; i < std::size(chain); ++i) {
    segments.push_back(ItemSegment(chain[i].block, chain[i].next, Fill(i % 3, 0x05),
                                   i == 1 ? Fill(4, 0xAA) : Bytes{}));
  }
  add("memo_chain", MemoMovie(segments));
  add("memo_past_its_junk", MemoPastItsJunk());
}

}  // namespace

std::vector<NamedFixture> HostFixtures(const Bytes& ffmpegMovie) {
  std::vector<NamedFixture> all;
  AddCommentMovies(all, ffmpegMovie);
  AddInfoMovies(all);
  AddMemoMovies(all);
  return all;
}

}  // namespace avimemo_test
