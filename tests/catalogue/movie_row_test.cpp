// The page's record of a movie: the values it shows, as the tool's object
// has them, and nothing the page does not show.
#include "movie_row.h"

#include <gtest/gtest.h>

#include <string>

#include "script_json.h"

namespace avimemo_catalogue {
namespace {

std::string Row(const std::string& json, const std::string& picture = "thumbs/a.jpg",
                const std::string& noPicture = "") {
  JsonNode movie;
  std::string error;
  EXPECT_TRUE(ParseJson(json, movie, error)) << error;
  std::string out;
  AppendScriptJson(out, MovieRow(movie, "../a.avi", picture, noPicture));
  return out;
}

TEST(MovieRow, KeepsWhatThePageShows) {
  // Shortened from `avimemo --json samples/sample.avi`, with --raw's hex.
  const std::string sample = R"({"SourceFile":"samples/sample.avi",
    "DateTimeOriginal":"2011-05-14T09:30:00","DateTimeText":"2011:05:14 09:30:00",
    "DateTimeTextHex":"32","DateFields":{"Year":2011},"Artist":"Ada","ArtistHex":"41",
    "GPSLatitude":35.65866667,"GPSLongitude":139.74541667,"GPSLatitudeRef":"N",
    "GPSLatitudeRational":[[35,1],[39,1],[3120,100]],"UserComment":"Harbour",
    "UserCommentCharCode":"ASCII","Memo":{"ItemCount":2,"CharCode":"ASCII","Text1":"Survey",
    "Text1ByteOrder":null,"Text1Hex":"53","Text2":"Tide","Items":[{"Item":1,"Fields":["x"]}],
    "ItemsNotInFile":0,"Chains":[{"Items":[1,2],"Fields":["4901234567894","A-113"],
    "ContinuesAt":4,"FieldsHex":["34"]}]},"Duration":0.3,"FrameRate":10,"FrameCount":3,
    "ImageWidth":32,"ImageHeight":24,"VideoCodec":"DIB ","Compression":"0x00000000",
    "AudioCodec":null,"NumChannels":null,"SampleRate":null,"BitsPerSample":null,
    "AudioStreams":null,"Info":{"IART":"Ada"}})";
  EXPECT_EQ(Row(sample),
            R"({"movie":{"SourceFile":"samples/sample.avi","DateTimeOriginal":"2011-05-14T09:30:00",)"
            R"("Duration":0.3,"FrameRate":10,"ImageWidth":32,"ImageHeight":24,"VideoCodec":"DIB ",)"
            R"("AudioCodec":null,"NumChannels":null,"SampleRate":null,"Artist":"Ada",)"
            R"("UserComment":"Harbour","GPSLatitude":35.65866667,"GPSLongitude":139.74541667,)"
            R"("Memo":{"ItemCount":2,"Text1":"Survey","Text2":"Tide","Chains":[{"Items":[1,2],)"
            R"("Fields":["4901234567894","A-113"],"ContinuesAt":4}]}},"link":"../a.avi",)"
            R"("picture":"thumbs/a.jpg"})");
}

TEST(MovieRow, KeepsWhatThereIsOfOtherShapes) {
  const struct {
    const char* json;
    const char* movie;
  } cases[] = {
      // A movie that could not be read.
      {R"({"SourceFile":"x.avi","Error":"not an AVI movie"})",
       R"({"SourceFile":"x.avi","Error":"not an AVI movie"})"},
      // A date the tool could not read: its text instead.
      {R"({"SourceFile":"x.avi","DateTimeOriginal":null,"DateTimeText":"yesterday"})",
       R"({"SourceFile":"x.avi","DateTimeOriginal":null,"DateTimeText":"yesterday"})"},
      // No chains: the items' fields.
      {R"({"Memo":{"Text1":"t","Items":[{"Item":1,"Fields":["a"],"FieldsHex":["61"]}]}})",
       R"({"Memo":{"Text1":"t","Items":[{"Item":1,"Fields":["a"]}]}})"},
      // The memo texts beside the memo; the warning.
      {R"({"MemoText1":"one","MemoText2":"two","Warning":"cut short","Memo":null})",
       R"({"MemoText1":"one","MemoText2":"two","Memo":null,"Warning":"cut short"})"},
      {"{}", "{}"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Row(c.json, "", "none"),
              std::string(R"({"movie":)") + c.movie + R"(,"link":"../a.avi","noPicture":"none"})")
        << c.json;
}

}  // namespace
}  // namespace avimemo_catalogue
