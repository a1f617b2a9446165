// --csv: the quoting of one cell, and which value goes into which column.
#include <gtest/gtest.h>

#include <string>

#include "avimemo.h"
#include "formats/csv_cell.h"
#include "formats/report_format.h"

namespace avimemo_cli {
namespace {

std::string Row(const ReportFormat& format, const MovieReading& movie) {
  std::string row;
  format.Movie(movie, row);
  return row;
}

TEST(CsvCell, KeepsTheTextAndQuotesCommasQuotesLineBreaksAndOuterBlanks) {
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
      // Line breaks are carried by the quotes; tab and backslash as they are.
      {"line\nbreak", "\"line\nbreak\""},
      {"\r\n, next", "\"\r\n, next\""},
      {"tab\t", "tab\t"},
      {"C:\\DCIM\\100CAMERA", "C:\\DCIM\\100CAMERA"},
      // Other C0 controls, NUL among them, and bytes that are not UTF-8
      // become U+FFFD; DEL, C1 and the rest stay.
      {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
      {"\x1b[31m", "\xEF\xBF\xBD[31m"},
      {"\x7f\xc2\x85", "\x7f\xc2\x85"},
      {"\xff", "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.value));
    EXPECT_EQ(c.cell, CsvCell(c.value));
  }
}

TEST(CsvFormat, PutsEachValueInItsColumnTheFieldsInCellsAndOnlyPathAndErrorForUnreadFiles) {
  MovieReading full;
  full.path = "dir/a b.avi";
  full.ok = true;
  full.warning = "file ends inside a chunk at byte 900 (cut short?)";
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
  full.memo.itemCount = 3;
  full.memo.charCode = AVIMEMO_CC_ASCII;
  full.memo.text1 = "Survey point 7";
  full.memo.text2 = " wind NE";
  // Two items, chained 2 -> 1; item 3 only counted.
  full.memo.items.resize(2);
  full.memo.items[0].fields = {"LOT,1"};
  full.memo.items[1].fields = {"4901234567894"};
  full.memo.itemsNotInFile = 1;
  full.memo.chains = {MemoChain{{2, 1}}};

  MovieReading noRealDate = full;
  noRealDate.path = "late.avi";
  noRealDate.warning.clear();
  noRealDate.dateText = "2011:05:14 24:00:00";
  noRealDate.hasArtist = noRealDate.hasGps = noRealDate.hasComment = noRealDate.hasMemo = false;

  MovieReading unread = full;
  unread.path = "broken.avi";
  unread.ok = false;
  unread.error = "not an AVI movie";

  // None of these has a header list: the movie's facts are empty cells, and
  // so are the columns after Error.
  const std::string kNoFacts(19, ',');
  const std::string kNoLaterColumns(8, ',');

  FormatOptions options;
  options.fieldColumns = 3;
  std::unique_ptr<ReportFormat> csv = MakeCsvFormat(options);
  EXPECT_EQ(
      "SourceFile,DateTimeOriginal,DateTimeText,Artist,GPSLatitude,GPSLongitude,UserComment,"
      "UserCommentCharCode,MemoText1,MemoText2,MemoCharCode,MemoItemsNotInFile,"
      "Duration,FrameRate,FrameCount,ImageWidth,ImageHeight,VideoCodec,Compression,AudioCodec,"
      "NumChannels,SampleRate,BitsPerSample,AudioStreams,Title,Comment,DateCreated,Software,"
      "Copyright,Genre,ArchivalLocation,Field1,Field2,Field3,Warning,Error,VideoCodecName,"
      "BitDepth,VideoBitrate,DisplayAspectRatio,AudioCodecName,Encoding,AvgBytesPerSec,"
      "InfoCut\n",
      csv->Begin());
  EXPECT_EQ(
      "dir/a b.avi,2011-05-14T09:30:00,2011:05:14 09:30:00,Ada Lindqvist,35.65866667,"
      "-139.74541667,\"Harbour, dawn\",ASCII,Survey point 7,\" wind NE\",ASCII,1," +
          kNoFacts + "4901234567894,\"LOT,1\",,file ends inside a chunk at byte 900 (cut short?)," +
          kNoLaterColumns + "\n",
      Row(*csv, full));
  EXPECT_EQ("late.avi,,2011:05:14 24:00:00,,,,,,,,," + kNoFacts + ",,,,," + kNoLaterColumns + "\n",
            Row(*csv, noRealDate));
  EXPECT_EQ("broken.avi,,,,,,,,,,," + kNoFacts + ",,,,,not an AVI movie" + kNoLaterColumns + "\n",
            Row(*csv, unread));
  EXPECT_EQ("", csv->End(true));

  // --raw adds the bytes in hex after the fields; --bom a byte-order mark.
  options.raw = options.bom = true;
  options.fieldColumns = 1;
  csv = MakeCsvFormat(options);
  EXPECT_EQ(
      "\xEF\xBB\xBFSourceFile,DateTimeOriginal,DateTimeText,Artist,GPSLatitude,GPSLongitude,"
      "UserComment,UserCommentCharCode,MemoText1,MemoText2,MemoCharCode,MemoItemsNotInFile,"
      "Duration,FrameRate,FrameCount,ImageWidth,ImageHeight,VideoCodec,Compression,AudioCodec,"
      "NumChannels,SampleRate,BitsPerSample,AudioStreams,Title,Comment,DateCreated,Software,"
      "Copyright,Genre,ArchivalLocation,Field1,DateTimeTextHex,ArtistHex,UserCommentHex,MemoText1Hex,MemoText2Hex,Field1Hex,"
      "Warning,Error,VideoCodecName,BitDepth,VideoBitrate,DisplayAspectRatio,AudioCodecName,"
      "Encoding,AvgBytesPerSec,InfoCut\n",
      csv->Begin());
  EXPECT_EQ(
      "late.avi,,2011:05:14 24:00:00,,,,,,,,," + kNoFacts + ",,"
      "32 30 31 31 3a 30 35 3a 31 34 20 32 34 3a 30 30 3a 30 30,,,,,,," + kNoLaterColumns + "\n",
      Row(*csv, noRealDate));
  // A movie with more fields than the columns (it changed after they were
  // counted) keeps the first ones and says so.
  const std::string row = Row(*csv, full);
  EXPECT_NE(std::string::npos, row.find(",4901234567894,"));
  EXPECT_EQ(std::string::npos, row.find("LOT,1"));
  EXPECT_NE(std::string::npos,
            row.find("(cut short?); 2 barcode fields, more than the 1 Field columns"));
}

}  // namespace
}  // namespace avimemo_cli
