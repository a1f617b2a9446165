// The pure readings of the facts' texts: the IDIT date forms (against
// ExifTool's reading of movies that hold them), INFO texts in UTF-8 or
// Windows-1252, and the codec names.
#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "facts/codec_names.h"
#include "facts/idit_text.h"
#include "facts/info_text.h"
#include "facts/movie_facts.h"
#include "fault_file.h"
#include "fixtures.h"
#include "json_reading.h"
#include "temp_file.h"

namespace {

using avimemo::IditDate;
using avimemo::ParseIditText;

const std::string kCases = std::string(AVIMEMO_SOURCE_DIR) + "/tests/fixtures/facts/cases";

// As ExifTool writes a date: "YYYY:MM:DD", then " HH:MM", then ":SS".
std::string ExifStyle(const std::optional<IditDate>& d) {
  if (!d) return "(none)";
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "%04d:%02d:%02d", d->year, d->month, d->day);
  if (d->hasTime) n += std::snprintf(buf + n, sizeof buf - n, " %02d:%02d", d->hour, d->minute);
  if (d->hasSeconds) std::snprintf(buf + n, sizeof buf - n, ":%02d", d->second);
  return buf;
}

TEST(IditText, ReadsEveryFormWritersUse) {
  struct Case {
    const char* text;
    const char* date;
  } cases[] = {
      {"Sat May 14 09:30:00 2011\n", "2011:05:14 09:30:00"},
      {"SAT MAY  4 09:30:00 2011", "2011:05:04 09:30:00"},
      {"Mon Feb 29 23:59:59 2016\n\0", "2016:02:29 23:59:59"},
      {"2011:05:14 09:30:00", "2011:05:14 09:30:00"},
      {"2011/05/14 09:30:00\r\n", "2011:05:14 09:30:00"},
      {"2011-05-14 09:30:00", "2011:05:14 09:30:00"},
      {"2001/ 1/27  1:42PM", "2001:01:27 13:42"},
      {"2001/01/27 01:42:10 pm", "2001:01:27 13:42:10"},
      {"2001/01/27 12:05AM", "2001:01:27 00:05"},
      {"2001/01/27 12:05 PM", "2001:01:27 12:05"},
      {"  2011:05:14 09:30:00  ", "2011:05:14 09:30:00"},
      {"2011:05:14", "2011:05:14"},
      {"2011:05:14 09:30", "2011:05:14 09:30"},
      // No date: other forms, another separator between the fields, days
      // and times that do not exist, and text after the date.
      {"", "(none)"},
      {"garbage", "(none)"},
      {"14.05.2011 09:30", "(none)"},
      {"2011-05-14T09:30:00", "(none)"},
      {"2011:05/14 09:30:00", "(none)"},
      {"2011:13:14 09:30:00", "(none)"},
      {"2011:04:31 09:30:00", "(none)"},
      {"2015:02:29", "(none)"},
      {"2011:05:14 24:00:00", "(none)"},
      {"2011:05:14 09:60:00", "(none)"},
      {"2001/01/27 13:05PM", "(none)"},
      {"2011:05:14 09:30:00 UTC", "(none)"},
      {"Sun Mai 14 09:30:00 2011", "(none)"},
      {"Sat May 14 09:30:00", "(none)"},
      {"May 14 09:30:00 2011", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.date, ExifStyle(ParseIditText(c.text)));
  }
}

// Each IDIT of the facts movies, found by the reader at the top level or
// inside hdrl, against ExifTool's DateTimeOriginal.  ExifTool hands a text
// it does not read on as it is; three of its readings are not followed.
TEST(IditText, TheMoviesDatesAreExifToolsReading) {
  const std::vector<avimemo_test::NamedFixture> movies = avimemo_test::FactsFixtures(kCases);
  const std::vector<std::string>& texts = avimemo_test::FactsIditTexts();
  size_t checked = 0;
  for (const avimemo_test::NamedFixture& m : movies) {
    if (m.name.rfind("idit_", 0) != 0) continue;
    SCOPED_TRACE(m.name);
    const size_t k = std::stoul(m.name.substr(5)) - 1;
    avimemo_test::TempFile f(m.bytes);
    avimemo_test::FaultFile file;
    avimemo::MovieFacts facts;
    ASSERT_EQ(avimemo::ST_OK, avimemo::ReadMovieFacts(file, f.c_str(), facts));
    ASSERT_EQ(1u, facts.dates.size());
    EXPECT_EQ(k % 2 == 0 ? avimemo::Place::kTopLevel : avimemo::Place::kHeaderList,
              facts.dates[0].place);
    EXPECT_EQ(texts[k] + std::string(1, '\0'), facts.dates[0].text);
    const std::optional<IditDate> date = ParseIditText(facts.dates[0].text);
    const avimemo_test::Json peers = avimemo_test::Json::ParseFile(kCases + "/" + m.name + ".peers.json");
    std::string exiftool = peers["exiftool"]["DateTimeOriginal"].Text();
    if (texts[k] == "2001/01/27 12:05AM") exiftool = "2001:01:27 00:05";  // ExifTool: 12:05, noon
    if (texts[k] == "2001/01/27 12:05:07 PM") exiftool = "2001:01:27 12:05:07";  // drops :07
    if (texts[k] == "2011/5/4 9:3:7") exiftool = "2011:05:04 09:03:07";  // drops :07
    // ExifTool adds ":00" to some forms without seconds; a text it does not
    // read comes back as it is.
    std::string mine = ExifStyle(date);
    if (date && date->hasTime && !date->hasSeconds && exiftool.size() == 19) mine += ":00";
    EXPECT_EQ(date ? mine : texts[k], exiftool);
    ++checked;
  }
  EXPECT_EQ(texts.size(), checked);
}

TEST(InfoText, Utf8WhenValidElseWindows1252) {
  struct Case {
    std::string bytes;
    bool cut;
    const char* utf8;
  } cases[] = {
      {"Harbour\0\0", false, "Harbour"},
      {"caf\xc3\xa9 \xe2\x82\xac", false, "caf\u00e9 \u20ac"},
      {"\x93quoted\x94 \x80 5, caf\xe9", false, "\u201cquoted\u201d \u20ac 5, caf\u00e9"},
      // Every byte of 0x80 to 0x9F; the five undefined ones keep their value.
      {"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8d\x8e\x8f", false,
       "\u20ac\u0081\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u008d\u017d"
       "\u008f"},
      {"\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d\x9e\x9f", false,
       "\u0090\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u009d\u017e"
       "\u0178"},
      // Overlong, surrogate and stray continuation bytes are no UTF-8.
      {"\xc0\xaf", false, "\u00c0\u00af"},
      {"\xed\xa0\x80", false, "\u00ed\u00a0\u20ac"},
      {"a\xa9", false, "a\u00a9"},
      // A cut that splits a character drops it; without the cut the same
      // bytes are Windows-1252, and a cut text that is no UTF-8 is too.
      {"caf\xc3", true, "caf"},
      {"\xe2\x82", true, ""},
      {"caf\xc3", false, "caf\u00c3"},
      {"\x93" "caf\xc3", true, "\u201c" "caf\u00c3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(c.utf8, avimemo::InfoTextToUtf8(c.bytes, c.cut));
  }
}

TEST(CodecNames, CommonCodesHaveNamesAnyCase) {
  auto video = [](const char* fourcc) {
    uint8_t b[4];
    for (int k = 0; k < 4; ++k) b[k] = static_cast<uint8_t>(fourcc[k]);
    const char* name = avimemo::VideoCodecName(b);
    return std::string(name ? name : "(none)");
  };
  EXPECT_EQ("Motion JPEG", video("MJPG"));
  EXPECT_EQ("MPEG-4 Part 2", video("xvid"));
  EXPECT_EQ("MPEG-4 Part 2", video("FMP4"));
  EXPECT_EQ("H.264", video("H264"));
  EXPECT_EQ("Uncompressed", video("DIB "));
  EXPECT_EQ("(none)", video("ABCD"));
  EXPECT_EQ("(none)", video("\0\0\0\0"));
  EXPECT_STREQ("PCM", avimemo::AudioCodecName(0x0001));
  EXPECT_STREQ("IEEE float", avimemo::AudioCodecName(0x0003));
  EXPECT_STREQ("MP3", avimemo::AudioCodecName(0x0055));
  EXPECT_STREQ("AC-3", avimemo::AudioCodecName(0x2000));
  EXPECT_EQ(nullptr, avimemo::AudioCodecName(0x1234));
}

}  // namespace
