// --csv: the quoting of one cell, and which value goes into which column.
#include <gtest/gtest.h>

#include <string>

#include "avimemo.h"
#include "csv_cell.h"
#include "report_format.h"

namespace avimemo_cli {
namespace {

TEST(CsvCell, QuotesCommasQuotesAndOuterBlanksAndKeepsARowOnOneLine) {
  struct Case {
    std::string value;
    std::string cell;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"blank inside", "blank inside"},
      {"Tide low, wind NE", "\"Tide low, wind NE\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
      {" leading", "\" leading\""},
      {"trailing ", "\"trailing \""},
      {" ", "\" \""},
      // Escaped before quoting: no line break or tab reaches the file.
      {"line\nbreak", "line\\nbreak"},
      {"tab\t", "tab\\t"},
      {"\r\n, next", "\"\\r\\n, next\""},
      {"back\\slash", "back\\\\slash"},
      {"\xff", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.value));
    EXPECT_EQ(c.cell, CsvCell(c.value));
  }
}

TEST(CsvFormat, PutsEachValueInItsColumnAndOnlyPathAndErrorForUnreadFiles) {
  MovieInfo full;
  full.path = "dir/a b.avi";
  full.ok = true;
  full.hasDate = true;
  full.dateText = "2011:05:14 09:30:00";
  full.hasArtist = true;
  full.artist = "Ada Lindqvist";
  full.hasGps = true;
  full.latitude = {'N', {35, 1, 39, 1, 312, 10}};
  full.longitude = {'W', {139, 1, 44, 1, 435, 10}};
  full.hasComment = true;
  full.commentCharCode = AVIMEMO_CC_ASCII;
  full.comment = std::string("Harbour, dawn\0\0", 15);
  full.hasMemo = true;
  full.memo.charCode = AVIMEMO_CC_ASCII;
  full.memo.text1 = "Survey point 7";
  full.memo.text2 = " wind NE";

  MovieInfo noRealDate = full;
  noRealDate.path = "late.avi";
  noRealDate.dateText = "2011:05:14 24:00:00";
  noRealDate.hasArtist = noRealDate.hasGps = noRealDate.hasComment = noRealDate.hasMemo = false;

  MovieInfo unread = full;
  unread.path = "broken.avi";
  unread.ok = false;
  unread.error = "file ends inside a chunk";

  std::unique_ptr<ReportFormat> csv = MakeCsvFormat(FormatOptions());
  EXPECT_EQ(
      "SourceFile,DateTimeOriginal,DateTimeText,Artist,GPSLatitude,GPSLongitude,UserComment,"
      "MemoText1,MemoText2,Error\n",
      csv->Begin());
  EXPECT_EQ(
      "dir/a b.avi,2011-05-14T09:30:00,2011:05:14 09:30:00,Ada Lindqvist,35.65866667,"
      "-139.74541667,\"Harbour, dawn\",Survey point 7,\" wind NE\",\n",
      csv->Movie(full));
  EXPECT_EQ("late.avi,,2011:05:14 24:00:00,,,,,,,\n", csv->Movie(noRealDate));
  EXPECT_EQ("broken.avi,,,,,,,,,file ends inside a chunk\n", csv->Movie(unread));
  EXPECT_EQ("", csv->End());
}

}  // namespace
}  // namespace avimemo_cli
