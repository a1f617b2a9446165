// The movies of the avimemo tool's tests (tests/cli): dump_fixtures --tool
// DIR writes them, test_cli.py and wine_check.py hold what the tool must
// print for each.  Most are one Movie() below with a few parts set; the
// names say what each case is about.
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "hostile_movies.h"

namespace avimemo_test {

using namespace riffkit;
using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

inline constexpr std::string_view kOther{"\0\0\0\0\0\0\0\0", 8};

// The parts of a movie: hdrl (an all-zero avih, then IDIT when there is a
// date), INFO with IART when there is an artist, a JUNK with the private
// sub-chunks (comment, GPS, a maker note "maker", memo; no JUNK when none is
// there), then a movi list of one 16-byte frame and no index, or with
// Frames(n) n frames of 1000 bytes and their index, as a camera writes them.
struct Parts {
  std::optional<std::string> date, artist;
  std::optional<Bytes> comment;
  std::optional<GpsDirectory> gps;
  bool makerNote = true;
  std::optional<Bytes> memo;
  int frames = 0;

  Parts& Date(std::string v) { date = std::move(v); return *this; }
  Parts& Artist(std::string v) { artist = std::move(v); return *this; }
  Parts& Comment(std::string_view code, std::string_view text) {
    comment = UserComment(code, text);
    return *this;
  }
  Parts& Position(GpsDirectory v) { gps = std::move(v); return *this; }
  Parts& NoMakerNote() { makerNote = false; return *this; }
  Parts& MemoChunk(Bytes v) { memo = std::move(v); return *this; }
  Parts& Frames(int n) { frames = n; return *this; }
};

// n frames of 1000 bytes, frame k filled with the byte k.
std::vector<Bytes> Frames(int n) {
  std::vector<Bytes> frames;
  for (int k = 0; k < n; ++k) frames.push_back(Fill(1000, static_cast<uint8_t>(k)));
  return frames;
}

Bytes Movie(const Parts& p) {
  auto build = [&p](const GpsStarts& s) {
    std::vector<Bytes> header = {Chunk("avih", Fill(56))};
    if (p.date) header.push_back(Text("IDIT", *p.date));
    std::vector<Bytes> top = {Hdrl(header)};
    if (p.artist) top.push_back(Info({Text("IART", *p.artist)}));
    std::vector<Bytes> area;
    if (p.comment) area.push_back(*p.comment);
    if (p.gps) area.push_back(Gps(*p.gps, s[0]));
    if (p.makerNote) area.push_back(MakerNote("maker"));
    if (p.memo) area.push_back(*p.memo);
    if (!area.empty()) top.push_back(Junk(area));
    if (p.frames > 0)
      top.push_back(MoviAndIndex(Frames(p.frames)));
    else
      top.push_back(List("movi", {Chunk("00db", Fill(16))}));
    return Avi(top);
  };
  return p.gps ? PlaceGps(build) : build({});
}

GpsDirectory Tokyo() {
  return GpsPosition('N', Dms(35, 39, 3120, 100), 'E', Dms(139, 44, 4350, 100));
}

// A memo segment as the camera writes it: bytes 0-1 hold 1.
Bytes Seg(const Bytes& body, uint16_t next = 0) {
  return MemoSegment(body, Segment().Lead(1).Next(next));
}

Bytes Item(const Bytes& data, uint16_t next = 0) { return Seg(MemoItemBody(data), next); }

Bytes Root(uint16_t count, std::string_view code, std::string_view text1, std::string_view text2,
           const Bytes& table = {}) {
  return Seg(MemoRootBody(count, code, text1, text2, {}, table));
}

// The parts of a movie with every kind of metadata; n varies its texts.
Parts FullParts(int n) {
  char date[32], lot[16];
  std::snprintf(date, sizeof date, "2011:05:14 09:30:%02d", n % 60);
  std::snprintf(lot, sizeof lot, "LOT-%04d", n);
  const std::string number = std::to_string(n);
  Bytes memo = Memo({Root(2, kAscii, "Survey point " + number, "Tide low",
                          Cat({TableEntry(0, 1, 0, 2), TableEntry(0, 2, 1, 0)})),
                     Item(Barcode2D({"4901234567894", lot}), 2), Item(Barcode2D({"A-113"}))});
  return Parts()
      .Date(date + "\0"s)
      .Artist("Ada " + number + "\0"s)
      .Comment(kAscii, "Harbour " + number)
      .Position(Tokyo())
      .MemoChunk(memo);
}

Bytes Full(int n) { return Movie(FullParts(n)); }

// hdrl without a date and a JUNK of "ucmt" sub-chunks, nothing else.
Bytes Comments(const std::vector<std::string>& texts) {
  std::vector<Bytes> area;
  for (const std::string& t : texts) area.push_back(UserComment(kAscii, t));
  return Avi({Hdrl({Chunk("avih", Fill(56))}), Junk(area)});
}

using Add = std::function<void(std::string, Bytes)>;

void AddWholeMovies(const Add& add) {
  for (int n = 0; n < 1000; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "full_%04d", n);
    add(name, Full(n));
  }
  add("comment_control_byte", Movie(Parts().Comment(kAscii, "Hi\x01")));
  // Movies without some chunks.
  add("bare", Movie(Parts().NoMakerNote()));
  add("no_date", Movie(Parts().Artist("Ada\0"s).Comment(kAscii, "c")));
  add("no_gps", Movie(Parts().Date("2011:05:14 09:30:00\0"s)));
  add("no_memo", Movie(Parts().Comment(kAscii, "c").Position(Tokyo())));
  // A file that is RIFF but no AVI movie.
  add("wave_form", Riff("WAVE", {Chunk("fmt ", {})}));
  // A whole movie with a top-level chunk of a tag the walk does not know at
  // its end: passed over by its size, the movie read as any other.
  Bytes unknownAtEnd = Cat({Full(5), Chunk("XXXX", {})});
  SetRiffSize(unknownAtEnd, static_cast<uint32_t>(unknownAtEnd.size() - 8));
  add("unknown_top_tag", unknownAtEnd);
}

void AddTextMovies(const Add& add) {
  // The user comment in each character code; the ctime_ ones again with a
  // ctime date, for the tool under Wine against the native one.
  struct CommentCase {
    const char* name;
    std::string_view code;
    std::string text;
    bool ctimeDate = false;
  };
  const std::string_view le = "\xff\xfe\x47\x00\x72\x00\xfc\x00\xdf\x00\x65\x00"sv;  // "Grüße"
  const CommentCase comments[] = {
      {"comment_ascii", kAscii, "Harbour"},
      {"comment_ascii_high_byte", kAscii, "caf\xe9"},
      {"comment_latin1", kLatin1, "caf\xe9 \xc5"},
      {"comment_sjis", kSjis, "\x8d\x60\x82\xcc\x96\xe9\x96\xbe\x82\xaf"},
      {"comment_sjis_cut", kSjis, "\x82\xa0\x82"},
      {"comment_jis", kJis, "\x1b$B9A$NLkL@$1\x1b(B"},
      {"comment_jis_katakana", kJis, "\x1b$B$\"\x1b(B ok \x1b(I1\x1b(B"},
      {"comment_jis_bad_escape", kJis, "\x1b$Zxy"},
      {"comment_unicode_be", kUnicode,
       "\x00\x47\x00\x72\x00\xfc\x00\xdf\x00\x65\x00\x20\x6e\x2f"s},
      {"comment_unicode_le_bom", kUnicode, std::string(le)},
      {"comment_unicode_be_bom_half_pair", kUnicode, "\xfe\xff\x00\x78\xd8\x00"s},
      {"comment_unicode_trailing_nuls", kUnicode, "\x00\x61\x00\x62\x00\x00\x00\x00"s},
      {"comment_other", kOther, "plain"},
      {"ctime_ascii", kAscii, "Harbour", true},
      {"ctime_8859_1", kLatin1, "caf\xe9", true},
      {"ctime_sjis", kSjis, "\x8d\x60\x82\xcc\x96\xe9\x96\xbe\x82\xaf\x82", true},
      {"ctime_jis", kJis, "\x1b$B9A$NLkL@$1\x1b(B\x1b(I1\x1b(B", true},
      {"ctime_unicode", kUnicode, std::string(le), true},
      {"ctime_other", kOther, "caf\xe9", true},
  };
  for (const CommentCase& c : comments) {
    Parts parts;
    parts.Comment(c.code, c.text);
    if (c.ctimeDate) parts.Date("Sat May 14 09:30:00 2011\n");
    add(c.name, Movie(parts));
  }

  // Artists in UTF-8 ("Zo\u00eb, \u6e2f\u306e\u591c\u660e\u3051", whose 14th
  // byte, where the record of GetAVIMemoFileInfo cuts it, falls inside a
  // character) and in ISO 8859-1 ("M\u00fcller Stra\u00dfe").
  add("artist_utf8", Movie(Parts().Artist(
      "Zo\xc3\xab, \xe6\xb8\xaf\xe3\x81\xae\xe5\xa4\x9c\xe6\x98\x8e\xe3\x81\x91\0"s)));
  add("artist_latin1", Movie(Parts().Artist("M\xfcller Stra\xdf" "e\0"s)));

  // Exact comment bytes: trailing NULs and 0xFF bytes are the comment's own;
  // of two "ucmt" sub-chunks the first is the comment.
  add("comment_bytes_nuls", Comments({"ab\0\0"s}));
  add("comment_bytes_ff", Comments({"ab\xff\xff"}));
  add("comment_bytes_300", Comments({std::string(300, '\xff')}));
  add("comment_bytes_first_ff", Comments({"abc\xff", "abc"}));
  add("comment_bytes_first_short", Comments({"abc", "abc\0"s}));
  add("comment_bytes_first_empty", Comments({"", "xyz"}));

  // Memo texts and fields in the memo's own code.
  add("memo_sjis",
      Movie(Parts().MemoChunk(Memo(
          {Root(1, kSjis, "\x95\x69\x94\xd4", "\x81", Fill(4)), Item(Barcode2D({"\x92\x49"}))}))));

  // Texts that CSV must carry as they are: a Windows path, commas, quotes,
  // line breaks and a tab, in the comment, a memo text and the fields.
  const std::string csvText = "C:\\DCIM\\100CAMERA, \"dawn\"\r\nnext\tline";
  add("csv_texts",
      Movie(Parts()
                .Comment(kAscii, csvText)
                .MemoChunk(Memo({Root(1, kAscii, csvText, "", TableEntry(0, 1, 0, 2)),
                                 Item(Barcode2D({"a,b", "say \"hi\"", "two\nlines", "C:\\x"}))}))));

  // Every byte value in the date, the artist and the comment.
  std::string all(256, '\0');
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<char>(i);
  add("any_bytes", Movie(Parts().Date(all.substr(1)).Artist(all.substr(1)).Comment(kOther, all)));

  // An INFO list inside hdrl, after avih, where the library's artist walk
  // does not look: an artist with its NUL, a comment in ISO 8859-1 and a
  // title of 6,001 bytes of UTF-8, each padded to an even size.
  MainHeader header;
  header.microSecPerFrame = 40000;
  header.flags = 0;
  header.totalFrames = 1;
  header.width = header.height = 8;
  std::string title = "a";
  for (int i = 0; i < 3000; ++i) title += "\xc3\xa9";
  add("info_inside_hdrl",
      Avi({Hdrl({Avih(header), Info({PaddedChunk("IART", Raw("Inside\0"sv)),
                                     PaddedChunk("ICMT", Str("caf\xe9")),
                                     PaddedChunk("INAM", Raw(title))})}),
           List("movi", {Chunk("00dc", Fill(8))})}));
  // Two INFO lists: the artist in the second, beside a text longer than
  // what is read of one; a Windows-1252 comment in the first.
  add("info_later_lists",
      Avi({Hdrl({Avih(header)}),
           Info({PaddedChunk("INAM", Str("Harbour")),
                 PaddedChunk("ICMT", Str("\x93quoted\x94 at 5 \x80"))}),
           Info({PaddedChunk("IART", Str("Ada Lindqvist")),
                 PaddedChunk("ISBJ", Raw(std::string(5000, 's')))}),
           List("movi", {Chunk("00dc", Fill(8))})}));
}

void AddDateAndPositionMovies(const Add& add) {
  const std::pair<const char*, std::string> dates[] = {
      {"date_colons", "2011:05:14 09:30:00"},
      {"date_colons_nuls", "2011:05:14 09:30:00\0\0\0\0"s},
      {"date_ctime", "Sat May 14 09:30:00 2011\n\0"s},
      {"date_ctime_blank_day", "Mon Feb  4 23:59:59 2008\n"},
      {"date_slashes_no_seconds", "2011/05/14 09:30"},
      {"date_iso", "2011-05-14T09:30:07"},
      {"date_only", "2011:05:14"},
      {"date_leap_day", "2012:02:29 00:00:00"},
      {"date_no_leap_day", "2011:02:29 00:00:00"},
      {"date_month_13", "2011:13:14 09:30:00"},
      {"date_hour_24", "2011:05:14 24:00:00"},
      {"date_ctime_bad_month", "Sat Maz 14 09:30:00 2011"},
      {"date_zeros", "0000:00:00 00:00:00"},
      {"date_blanks", "    :  :     :  :  "},
      {"date_word", "yesterday"},
  };
  for (const auto& [name, text] : dates) add(name, Movie(Parts().Date(text)));
  add("date_none", Movie(Parts()));

  add("gps_south_west",
      Movie(Parts().Position(GpsPosition('S', Dms(33, 51, 3540, 100), 'W', Dms(70, 39, 0, 1)))));
  add("gps_zero_denominator",
      Movie(Parts().Position(GpsPosition('N', Triple{{{35, 0}, {0, 1}, {0, 1}}}, 'E',
                                         Triple{{{139, 1}, {0, 0}, {0, 1}}}))));
  // Positions a map cannot show: a latitude alone, the two letters swapped,
  // a latitude past the pole; and one on the meridian of 180 degrees east.
  GpsDirectory latitudeOnly;
  latitudeOnly.entries = {LetterEntry(19, 'N'), ArrayEntry(20, 0)};
  latitudeOnly.arrays = {Dms(35, 39, 3120, 100)};
  add("gps_latitude_only", Movie(Parts().Position(latitudeOnly)));
  add("gps_letters_swapped",
      Movie(Parts().Position(GpsPosition('E', Dms(35, 39, 31), 'N', Dms(139, 44, 43)))));
  add("gps_latitude_95",
      Movie(Parts().Position(GpsPosition('N', Dms(95, 0, 0), 'E', Dms(10, 0, 0)))));
  add("gps_east_180", Movie(Parts()
                                .Date("2011:05:14 09:30\0"s)
                                .Position(GpsPosition('S', Dms(16, 30, 0), 'E', Dms(180, 0, 0)))));
  // A position in the south-west with texts that markup must escape: the
  // five markup characters, control bytes XML does not allow, a carriage
  // return and a byte that is no character of the comment's code.
  add("gps_hostile_texts",
      Movie(Parts()
                .Date("2011:05:14 09:30:07\0"s)
                .Artist("<Ada & \"Bo\">\0"s)
                .Comment(kAscii, "a<b & 'c' \"d\" ]]> \x01\x1b\x7f end\r\nnext\tline \xff")
                .Position(GpsPosition('S', Dms(12, 2, 3), 'W', Dms(77, 1, 4450, 100)))
                .MemoChunk(Memo({Root(0, kAscii, "</desc><x>", "\x02&amp;")}))));
}

void AddMemoMovies(const Add& add) {
  // Chains start where no item points: 1 -> 3, 2 alone, 4 -> 5 -> 4 (a loop),
  // 4 without a barcode record.
  add("memo_chains",
      Movie(Parts().MemoChunk(Memo(
          {Root(5, kAscii, "", "",
                Cat({TableEntry(0, 1, 0, 2), TableEntry(0, 1, 0, 2), TableEntry(0, 1, 0, 2),
                     TableEntry(0, 1, 0, 2), TableEntry(0, 1, 0, 2)})),
           Item(Barcode2D({"one"}), 3), Item(Barcode2D({"two"})), Item(Barcode2D({"three"}), 0),
           Item(Str("PHOTO_DATA"), 5), Item(Barcode2D({"five"}), 4)}))));
  // Three items declared, one segment there.
  add("memo_beyond_segments",
      Movie(Parts().MemoChunk(
          Memo({Root(3, kAscii, "t", "", TableEntry(0, 5, 0, 1)), Item(Barcode2D({"a,b", ""}))}))));
  // 3000 items in one chain, item n with primary n % 100, secondary n % 7.
  {
    const uint16_t count = 3000;
    std::vector<Bytes> segments(1);
    Bytes table;
    for (uint16_t n = 1; n <= count; ++n) {
      segments.push_back(
          Item(Barcode2D({"f" + std::to_string(n)}), n < count ? uint16_t(n + 1) : uint16_t(0)));
      Append(table, TableEntry(0, uint8_t(n % 100), 0, uint8_t(n % 7)));
    }
    segments[0] = Root(count, kAscii, "", "", table);
    add("memo_3000_items", Movie(Parts().MemoChunk(Memo(segments))));
  }

  // Segments that end the memo or run short; each memo declares as many
  // items as its test expects, with a table of zeros.
  const Bytes good = Item(Barcode2D({"g"}));
  const Bytes record = Barcode2D({"abc"});
  auto memo = [](uint16_t count, std::vector<Bytes> items) {
    items.insert(items.begin(), Root(count, kAscii, "", "", Fill(4 * count)));
    return Movie(Parts().MemoChunk(Memo(items)));
  };
  // Next item numbers 0xFFFF and 0xFFFE are the item's own, not "unset".
  add("memo_next_numbers",
      memo(3, {Item(Barcode2D({"x"}), 0xFFFF), Item(Barcode2D({"y"}), 0xFFFE), good}));
  // A header extension passed over before the data block.
  add("memo_extension",
      memo(2, {MemoSegment(MemoItemBody(record), Segment().Lead(1).Next(2).Extension(Fill(6))),
               good}));
  // The payload ends inside item 2's data block, or inside its header.
  add("memo_cut_in_block", memo(3, {good, DropLast(Item(record, 3), 2)}));
  add("memo_cut_in_header", memo(3, {good, Cut(Item(record, 3), 12)}));

  // A root that ends inside its first text, which declares 40 bytes.
  add("memo_root_cut",
      Movie(Parts().MemoChunk(
          Memo({Seg(Cat({BE16(2), Raw(kAscii), Fill(2), BE16(40 + 2), Str("cut")}))}))));
  // An item that declares 500 bytes and holds 21.
  add("memo_oversized_item",
      Movie(Parts().MemoChunk(
          Memo({Root(1, kAscii, "", ""), Seg(MemoItemBody(Str("BARCODE_2D_DATA,1,1,x"), 500))}))));
}

// Movies that the tool's tests cut short, resize or read in parts.
void AddDamageMovies(const Add& add) {
  // Full(7)'s metadata in front, then 40 frames and the index: cuts at 10,
  // 50 and 90 % fall among the frames, and the index is the last chunk.
  const Bytes camera = Movie(FullParts(7).Frames(40));
  add("camera", camera);
  // OpenDML: that movie, then two "AVIX" parts of 20 frames each.
  const Bytes part = Riff("AVIX", {List("movi", [] {
                                    std::vector<Bytes> chunks;
                                    for (const Bytes& f : Frames(20)) chunks.push_back(Chunk("00db", f));
                                    return chunks;
                                  }())});
  add("opendml", Cat({camera, part, part}));
  // As writers pad: a JUNK of odd size inside hdrl before IDIT, odd INFO
  // texts, and an odd chunk of another kind last, each followed by its pad
  // byte.
  add("camera_padded",
      Avi({Hdrl({Chunk("avih", Fill(56)), PaddedChunk("JUNK", Fill(21)),
                 Text("IDIT", "2011:05:14 09:30:07\0"s)}),
           Info({PaddedChunk("INAM", Str("Title")), PaddedChunk("IART", Raw("Ada 77\0"sv))}),
           Junk({UserComment(kAscii, "Harbour 7"), MakerNote("maker"), *FullParts(7).memo}),
           MoviAndIndex(Frames(40)), PaddedChunk("_PMX", Fill(101, 'x'))}));
  // A root that declares 65,535 items in a few bytes: a table of one entry
  // and one item segment.
  add("memo_65535_items",
      Movie(Parts().NoMakerNote().MemoChunk(
          Memo({Root(65535, kAscii, "", "", TableEntry(0, 5, 0, 1)), Item(Barcode2D({"x"}))}))));
}

}  // namespace

std::vector<NamedFixture> ToolFixtures() {
  std::vector<NamedFixture> all;
  Add add = [&all](std::string name, Bytes bytes) {
    all.push_back({std::move(name), std::move(bytes)});
  };
  AddWholeMovies(add);
  AddTextMovies(add);
  AddDateAndPositionMovies(add);
  AddMemoMovies(add);
  AddDamageMovies(add);
  for (HostileMovie& m : HostileMovies()) add(m.name, std::move(m.bytes));
  return all;
}

}  // namespace avimemo_test
