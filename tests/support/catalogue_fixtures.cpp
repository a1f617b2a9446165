// The movies of the catalogue page's tests (tests/catalogue): dump_fixtures
// --catalogue DIR writes them under DIR by the relative paths below.  Dates,
// places, texts and barcodes differ from movie to movie, so that sorting and
// filtering have something to tell apart; two movies share a file name in
// different folders; some names need escaping in a URL; one movie holds
// markup and script in every text; one is cut short and one is no movie.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fixtures.h"

namespace avimemo_test {

using namespace riffkit;
using namespace std::string_literals;

namespace {

struct Camera {
  std::string date;  // IDIT, without its NUL
  std::string artist;
  std::string_view commentCode = kAscii;
  std::string comment;
  std::optional<GpsDirectory> position;
  std::string memoText1, memoText2;
  std::vector<std::vector<BarcodeField>> chains;  // each chain's items, one record each
  uint32_t width = 640, height = 480, frames = 300, fps = 30;
  std::vector<Bytes> frameData;  // the movi list's frames, when it has them
};

Bytes Segment1(const Bytes& body, uint16_t next = 0) {
  return MemoSegment(body, Segment().Lead(1).Next(next));
}

// The root and one item per chain link: chain k's items follow each other.
Bytes MemoOf(const Camera& c) {
  std::vector<Bytes> items;
  Bytes table;
  uint16_t number = 1;
  for (const std::vector<BarcodeField>& chain : c.chains) {
    for (size_t i = 0; i < chain.size(); ++i, ++number) {
      const uint16_t next = i + 1 < chain.size() ? uint16_t(number + 1) : uint16_t(0);
      items.push_back(Segment1(MemoItemBody(Barcode2D({chain[i]})), next));
      Append(table, TableEntry(0, 1, 0, 2));
    }
  }
  items.insert(items.begin(), Segment1(MemoRootBody(uint16_t(items.size()), kAscii, c.memoText1,
                                                    c.memoText2, {}, table)));
  return Memo(items);
}

Bytes MovieOf(const Camera& c) {
  auto build = [&c](const GpsStarts& starts) {
    MainHeader h;
    h.microSecPerFrame = 1000000 / c.fps;
    h.totalFrames = c.frames;
    h.width = c.width;
    h.height = c.height;
    std::vector<Bytes> header = {Avih(h), VideoStreamList(c.width, c.height, c.frames, c.fps)};
    if (!c.date.empty()) header.push_back(Text("IDIT", c.date + "\0"s));
    std::vector<Bytes> top = {Hdrl(header)};
    if (!c.artist.empty()) top.push_back(Info({Text("IART", c.artist + "\0"s)}));
    std::vector<Bytes> area;
    if (!c.comment.empty()) area.push_back(UserComment(c.commentCode, c.comment));
    if (c.position) area.push_back(Gps(*c.position, starts[0]));
    area.push_back(MakerNote("maker"));
    if (!c.memoText1.empty() || !c.memoText2.empty() || !c.chains.empty())
      area.push_back(MemoOf(c));
    top.push_back(Junk(area));
    top.push_back(c.frameData.empty() ? List("movi", {Chunk("00db", Fill(16))})
                                      : MoviAndIndex(c.frameData));
    return Avi(top);
  };
  return c.position ? PlaceGps(build) : build({});
}

}  // namespace

std::vector<PathFixture> CatalogueFixtures() {
  std::vector<PathFixture> all;
  const auto add = [&all](std::string path, const Camera& c) {
    all.push_back({std::move(path), MovieOf(c)});
  };

  Camera harbour;
  harbour.date = "2011:05:14 09:30:00";
  harbour.artist = "Ada Lindqvist";
  harbour.comment = "Harbour at dawn";
  harbour.position = GpsPosition('N', Dms(35, 39, 3120, 100), 'E', Dms(139, 44, 4350, 100));
  harbour.memoText1 = "Survey point 7";
  harbour.memoText2 = "Tide low, wind NE";
  harbour.chains = {{"4901234567894", "LOT-0815"}, {"A-113"}};
  add("harbour/clip.avi", harbour);

  Camera market;
  market.date = "2012:03:02 16:45:10";
  market.artist = "Bo Nakamura";
  market.comment = "Fish market, stall 12";
  market.position = GpsPosition('N', Dms(38, 42, 1440, 100), 'W', Dms(9, 8, 2160, 100));
  market.memoText1 = "Stall 12";
  market.memoText2 = "Crates of sardines";
  market.chains = {{"4006381333931"}};
  market.width = 1280, market.height = 720, market.frames = 5400;
  add("market/clip.avi", market);

  Camera early;
  early.date = "2010:12:24 08:00:00";
  early.artist = "Ada Lindqvist";
  early.memoText1 = "Survey point 7";
  early.chains = {{"SP-0007", "2010-12-24"}, {"TAG-77"}};
  early.frames = 90;
  add("survey/point_07.avi", early);

  Camera storm;
  storm.date = "2013:07:01 12:00:30";
  storm.comment = "Point 12 after the storm";
  storm.position = GpsPosition('S', Dms(33, 27, 0), 'W', Dms(70, 40, 0));
  storm.chains = {{"SP-0012"}};
  storm.frames = 12000;
  add("survey/point_12.avi", storm);

  Camera undated;
  undated.artist = "Cy Okafor";
  undated.comment = "No date on this one";
  add("no_date.avi", undated);

  Camera tokyo;  // "東京の夜明け" in Shift JIS, in a folder and file of Japanese names
  tokyo.date = "2014:01:01 05:59:00";
  tokyo.commentCode = kSjis;
  tokyo.comment = "\x93\x8c\x8b\x9e\x82\xcc\x96\xe9\x96\xbe\x82\xaf";
  tokyo.chains = {{"4912345678904"}};
  add("\xe6\x9d\xb1\xe4\xba\xac/\xe5\xa4\x9c\xe6\x98\x8e\xe3\x81\x91.avi", tokyo);

  Camera odd;
  odd.date = "2009:08:15 18:20:00";
  odd.comment = "A name with a blank, a hash and a percent sign";
  add("odd names/take #1 100%.avi", odd);

  // Markup and script in every text and in the file's name: the page must
  // show them as they are and run none of them.
  Camera hostile;
  hostile.date = "2015:02:03 04:05:06";
  hostile.artist = "\"onerror=\"document.title='pwned'\" x=\"";
  hostile.comment = "<script>document.title='pwned'</script>";
  hostile.memoText1 = "<img src=x onerror=\"document.title='pwned'\">";
  hostile.memoText2 = "</div><script>alert(1)</script><!--";
  hostile.chains = {{"javascript:alert(1)", "<b onmouseover=alert(1)>HOSTILE-7</b>"}};
  add("hostile/<img src=x onerror=alert(1)>.avi", hostile);

  // A camera movie cut in its frames: read with a warning.
  Camera cut = harbour;
  cut.date = "2016:06:06 06:06:06";
  cut.comment = "Cut short";
  cut.chains = {{"CUT-0001"}};
  for (int k = 0; k < 20; ++k) cut.frameData.push_back(Fill(1000, uint8_t(k)));
  const Bytes whole = MovieOf(cut);
  add("damaged/cut.avi", cut);
  all.back().bytes = Cut(whole, whole.size() / 2);

  all.push_back({"damaged/not_a_movie.avi", Riff("WAVE", {Chunk("fmt ", Fill(16))})});
  return all;
}

}  // namespace avimemo_test
