// The catalogue folder as the writer leaves it: the page's files, the data
// pages in bounded sizes and in order, the manifest, the GeoJSON, what an
// earlier catalogue left, and what is refused.
#include "catalogue_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "json_document.h"
#include "page_assets.h"
#include "temp_file.h"

namespace avimemo_catalogue {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as it is on disk, so the exact comparisons below hold where text
// mode would turn line ends around. A file that cannot be opened fails the test by its path, but
// the call still returns an empty string, since EXPECT does not stop the caller.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number goes into SourceFile so that a test can tell which movie a row came from and in what
// order. The comment is pasted in unescaped, so it must already be valid inside a JSON string.
// Both positions are null, which keeps these movies out of the GeoJSON.
std::string MovieJson(int n, const std::string& comment = "Harbour") {
  return R"({"SourceFile":"/archive/clip_)" + std::to_string(n) +
         R"(.avi","DateTimeOriginal":"2011-05-14T09:30:00","UserComment":")" + comment +
         R"(","GPSLatitude":null,"GPSLongitude":null})";
}

// The rows of a data page, checking its frame: AvimemoCatalogue.page(index,[...]);
JsonNode PageRows(const fs::path& outdir, size_t index) {
  // The index is padded to six digits, so page 7 is page-000007.js. Even a 20-digit size_t fits in
  // the 48 bytes.
  char name[48];
  std::snprintf(name, sizeof name, "data/page-%06zu.js", index);
  const std::string text = Slurp(outdir / name);
  const std::string head = "AvimemoCatalogue.page(" + std::to_string(index) + ",";
  EXPECT_EQ(text.compare(0, head.size(), head), 0) << text.substr(0, 40);
  EXPECT_EQ(text.substr(text.size() - 3), ");\n");
  JsonNode rows;
  std::string error;
  // What lies between the head and the closing three bytes must be plain JSON. For page 0 the head
  // is 24 bytes long, so the array runs from byte 24 up to the last three.
  EXPECT_TRUE(ParseJson(text.substr(head.size(), text.size() - head.size() - 3), rows, error))
      << error;
  return rows;
}

// Neither lookup is checked for null, so this is only for rows whose movie has a SourceFile, as
// those from MovieJson do.
std::string SourceOf(const JsonNode& row) { return row.Find("movie")->Find("SourceFile")->text; }

TEST(CatalogueWriter, WritesTheFolder) {
  avimemo_test::TempDir dir;
  const fs::path out = fs::path(dir.path()) / "catalogue";
  CatalogueOptions options;
  options.title = "Harbour, 2011";
  CatalogueWriter writer(out, options);
  ASSERT_TRUE(writer.Begin()) << writer.Error();
  // Link and picture are handed over as plain paths, with a space and a # in them; the encoding is
  // the writer's work and is checked in the row below.
  ASSERT_TRUE(writer.Add({MovieJson(1), "../movies/take #1.avi", "a/take #1.jpg", ""}));
  ASSERT_TRUE(writer.Add({R"({"SourceFile":"/archive/x.avi","Error":"not an AVI movie"})",
                          "/archive/x.avi", "", "The movie could not be read"}));
  // The only movie of the three with a position. Its null comment and its empty Text2 are there to
  // show that the two stay distinct in the GeoJSON.
  ASSERT_TRUE(writer.Add({R"({"SourceFile":"/archive/tokyo.avi","GPSLatitude":35.65866667,
      "GPSLongitude":139.74541667,"GPSLatitudeRef":"N","GPSLongitudeRef":"E","Artist":"Ada",
      "UserComment":null,"Memo":{"Text1":"Survey","Text2":""}})",
                          "tokyo.avi", "tokyo.jpg", ""}));
  ASSERT_TRUE(writer.Finish()) << writer.Error();
  // The movie with an Error counts like the others: it gets a row, though no picture.
  EXPECT_EQ(writer.Movies(), 3u);
  EXPECT_EQ(writer.Pages(), 1u);

  // The page's own files, as the library holds them, and a folder for the
  // pictures.
  ASSERT_EQ(kPageAssetCount, 3u);
  for (size_t i = 0; i < kPageAssetCount; ++i)
    EXPECT_EQ(Slurp(out / kPageAssets[i].name),
              std::string(reinterpret_cast<const char*>(kPageAssets[i].bytes), kPageAssets[i].size));
  const std::string index = Slurp(out / "index.html");
  // With this policy the browser runs no inline script, so the page's code has to come from a file
  // of its own, as the script element checked next does.
  EXPECT_NE(index.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "script-src 'self';"),
            std::string::npos);
  EXPECT_NE(index.find("<script src=\"catalogue.js\" defer></script>"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(out / "thumbs"));

  // The whole text is compared because the manifest is itself a script, a call with one object,
  // and its counts have to agree with Movies() and Pages().
  EXPECT_EQ(Slurp(out / "data" / "manifest.js"),
            "AvimemoCatalogue.manifest({\"title\":\"Harbour, 2011\",\"movies\":3,\"pages\":1,"
            "\"geojson\":\"movies.geojson\"});\n");
  const JsonNode rows = PageRows(out, 0);
  ASSERT_EQ(rows.elements.size(), 3u);
  // The space becomes %20 and the # becomes %23. Left as it is, the # would start a fragment and
  // the browser would look for a file named "take ".
  EXPECT_EQ(rows.elements[0].Find("link")->text, "../movies/take%20%231.avi");
  EXPECT_EQ(rows.elements[0].Find("picture")->text, "thumbs/a/take%20%231.jpg");
  EXPECT_EQ(rows.elements[1].Find("link")->text, "file:///archive/x.avi");
  // Without a picture the key is absent, not empty, and the reason given to Add stands in
  // noPicture.
  EXPECT_EQ(rows.elements[1].Find("picture"), nullptr);
  EXPECT_EQ(rows.elements[1].Find("noPicture")->text, "The movie could not be read");

  // One point, for the one movie with a position.
  JsonNode geojson;
  std::string error;
  ASSERT_TRUE(ParseJson(Slurp(out / "movies.geojson"), geojson, error)) << error;
  EXPECT_EQ(geojson.Find("type")->text, "FeatureCollection");
  const JsonNode* features = geojson.Find("features");
  ASSERT_EQ(features->elements.size(), 1u);
  const JsonNode& point = features->elements[0];
  const JsonNode* coordinates = point.Find("geometry")->Find("coordinates");
  // GeoJSON puts longitude before latitude. Comparing the text of the numbers also shows that
  // their digits come through as the tool wrote them.
  EXPECT_EQ(coordinates->elements[0].text, "139.74541667");
  EXPECT_EQ(coordinates->elements[1].text, "35.65866667");
  const JsonNode* properties = point.Find("properties");
  EXPECT_EQ(properties->Find("SourceFile")->text, "/archive/tokyo.avi");
  EXPECT_EQ(properties->Find("Artist")->text, "Ada");
  EXPECT_TRUE(properties->Find("UserComment")->Is(JsonNode::Kind::kNull));
  // The nested Memo.Text1 and Memo.Text2 become flat properties, MemoText1 and MemoText2.
  EXPECT_EQ(properties->Find("MemoText1")->text, "Survey");
  EXPECT_EQ(properties->Find("MemoText2")->text, "");
}

TEST(CatalogueWriter, PositionsAMapCannotShowStayOutOfTheGeoJson) {
  // In order: no longitude; the two references swapped; a latitude beyond 90; no references at
  // all; a latitude that is a string and not a number. Add accepts each of these movies, and only
  // the point is left out.
  const char* positions[] = {
      R"("GPSLatitude":35.6,"GPSLongitude":null,"GPSLatitudeRef":"N","GPSLongitudeRef":null)",
      R"("GPSLatitude":35.6,"GPSLongitude":139.7,"GPSLatitudeRef":"E","GPSLongitudeRef":"N")",
      R"("GPSLatitude":95,"GPSLongitude":10,"GPSLatitudeRef":"N","GPSLongitudeRef":"E")",
      R"("GPSLatitude":35.6,"GPSLongitude":139.7)",
      R"("GPSLatitude":"35.6","GPSLongitude":139.7,"GPSLatitudeRef":"N","GPSLongitudeRef":"E")",
  };
  for (const char* position : positions) {
    avimemo_test::TempDir dir;
    CatalogueWriter writer(dir.path());
    ASSERT_TRUE(writer.Begin());
    ASSERT_TRUE(writer.Add({std::string(R"({"SourceFile":"a.avi",)") + position + "}", "a.avi", "", ""}));
    ASSERT_TRUE(writer.Finish());
    // A collection without points is still written, as valid JSON with an empty features array.
    EXPECT_EQ(Slurp(fs::path(dir.path()) / kGeoJsonFile),
              "{\"type\":\"FeatureCollection\",\"features\":[\n]}\n")
        << position;
  }
}

TEST(CatalogueWriter, PagesAreBoundedAndInOrder) {
  const std::string big(5000, 'x');
  // perPage is the number of movies expected in each page. Ten movies at four a page give 4, 4, 2;
  // 600 bytes hold three short movies, so seven give 3, 3, 1. In the third case the first short
  // movie is alone because the big one after it does not fit. A limit of one byte still lets a
  // page hold one movie, and no movies make no page.
  const struct {
    size_t pageMovies, pageBytes;
    std::vector<std::string> comments;
    std::vector<size_t> perPage;
  } cases[] = {
      {4, 1 << 20, std::vector<std::string>(10, "c"), {4, 4, 2}},
      {1000, 600, std::vector<std::string>(7, "c"), {3, 3, 1}},
      // A movie larger than a page has one of its own.
      {1000, 600, {"c", big, "c", "c", big}, {1, 1, 2, 1}},
      {1, 1, {"c", "c"}, {1, 1}},
      {1000, 1 << 20, {}, {}},
  };
  for (const auto& c : cases) {
    avimemo_test::TempDir dir;
    CatalogueOptions options;
    options.pageMovies = c.pageMovies;
    options.pageBytes = c.pageBytes;
    CatalogueWriter writer(dir.path(), options);
    ASSERT_TRUE(writer.Begin());
    for (size_t n = 0; n < c.comments.size(); ++n)
      ASSERT_TRUE(writer.Add({MovieJson(int(n), c.comments[n]), "a.avi", "", ""}));
    ASSERT_TRUE(writer.Finish());
    ASSERT_EQ(writer.Pages(), c.perPage.size());
    size_t n = 0;
    for (size_t page = 0; page < c.perPage.size(); ++page) {
      const JsonNode rows = PageRows(dir.path(), page);
      EXPECT_EQ(rows.elements.size(), c.perPage[page]) << "page " << page;
      // The counter runs on across the pages, so a movie lost, repeated or moved where one page
      // ends and the next begins shows up as a wrong name.
      for (const JsonNode& row : rows.elements)
        EXPECT_EQ(SourceOf(row), "/archive/clip_" + std::to_string(n++) + ".avi");
    }
    EXPECT_EQ(n, c.comments.size());
    EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "data" / "page-000000.js") && c.perPage.empty());
  }
}

TEST(CatalogueWriter, AnEarlierCatalogueLeavesNothingBehind) {
  avimemo_test::TempDir dir;
  const fs::path data = fs::path(dir.path()) / "data";
  // Each call is a new run on the same folder. One movie a page makes the number of pages equal
  // the number of movies. With finish false the writer is destroyed without Finish, like a run
  // that was cut off.
  const auto write = [&](int movies, bool finish) {
    CatalogueOptions options;
    options.pageMovies = 1;
    CatalogueWriter writer(dir.path(), options);
    ASSERT_TRUE(writer.Begin());
    for (int n = 0; n < movies; ++n) ASSERT_TRUE(writer.Add({MovieJson(n), "a.avi", "", ""}));
    if (finish) {
      ASSERT_TRUE(writer.Finish());
    }
  };
  write(5, true);
  ASSERT_TRUE(fs::exists(data / "page-000004.js"));
  // Neither name is one the writer gives its own files: page-7.js lacks the six digits. Clearing
  // out old pages must leave both alone.
  std::ofstream(data / "notes.txt") << "mine";
  std::ofstream(data / "page-7.js") << "mine too";

  // Unfinished, it has no manifest: the page says so instead of showing
  // the other catalogue's movies.
  write(2, false);
  // The first run did write a manifest, so the new run has to remove it before its end, and only
  // Finish may put one back.
  EXPECT_FALSE(fs::exists(data / "manifest.js"));

  write(2, true);
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(data))
    names.push_back(e.path().filename().string());
  // A directory iterator gives names in no set order, so they are sorted before the comparison.
  std::sort(names.begin(), names.end());
  // Pages 2 to 4 of the five-movie run are gone, while the two foreign files are still there.
  EXPECT_EQ(names, (std::vector<std::string>{"manifest.js", "notes.txt", "page-000000.js",
                                             "page-000001.js", "page-7.js"}));
  EXPECT_NE(Slurp(data / "manifest.js").find("\"movies\":2,\"pages\":2"), std::string::npos);
}

TEST(CatalogueWriter, RefusesMoviesItCannotShow) {
  avimemo_test::TempDir dir;
  CatalogueWriter writer(dir.path());
  EXPECT_FALSE(writer.Add({MovieJson(0), "a.avi", "", ""}));  // before Begin
  ASSERT_TRUE(writer.Begin());
  // The error is matched as a part of the message, so the later rows give only its ending. Byte
  // positions count from zero: in "{} x" the x is byte 3.
  const struct {
    const char* json;
    const char* picture;
    const char* error;
  } cases[] = {
      {"{\"SourceFile\":", "", "the movie's JSON is not valid: the text ends"},
      {"[1]", "", "the movie's JSON is no object"},
      {"{} x", "", "the movie's JSON is not valid: text after the value at byte 3"},
      {"{}", "../x.jpg", "the picture path ../x.jpg leaves thumbs/"},
      {"{}", "/etc/x.jpg", "leaves thumbs/"},
      {"{}", "a//b.jpg", "leaves thumbs/"},
      {"{}", "./a.jpg", "leaves thumbs/"},
      {"{}", "a/", "leaves thumbs/"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(writer.Add({c.json, "a.avi", c.picture, ""})) << c.json << " " << c.picture;
    EXPECT_NE(writer.Error().find(c.error), std::string::npos) << writer.Error();
  }
  // Refusing a movie does not stop the catalogue.
  ASSERT_TRUE(writer.Add({MovieJson(1), "a.avi", "a/b.jpg", ""})) << writer.Error();
  ASSERT_TRUE(writer.Finish()) << writer.Error();
  // Only the accepted movie is counted; the eight refused ones leave no trace in the total.
  EXPECT_EQ(writer.Movies(), 1u);
  // Finish works once, and after it the catalogue is closed to further movies.
  EXPECT_FALSE(writer.Finish());
  EXPECT_FALSE(writer.Add({MovieJson(2), "a.avi", "", ""}));
}

TEST(CatalogueWriter, HostileTextsAreEscapesInTheDataFiles) {
  avimemo_test::TempDir dir;
  CatalogueOptions options;
  options.title = "</script><script>alert(1)</script>";
  CatalogueWriter writer(dir.path(), options);
  ASSERT_TRUE(writer.Begin());
  const std::string hostile = R"(</script><img src=x onerror=\"alert(1)\"><!-- \u2028 \u00e9 & \\)";
  ASSERT_TRUE(writer.Add({R"({"SourceFile":")" + hostile + R"(","UserComment":")" + hostile +
                              R"(","Memo":{"Text1":")" + hostile + R"(","Chains":[{"Fields":[")" +
                              hostile + R"("]}]}})",
                          "</script>.avi", "</script>.jpg", ""}));
  ASSERT_TRUE(writer.Finish());
  for (const char* name : {"data/page-000000.js", "data/manifest.js"}) {
    const std::string text = Slurp(fs::path(dir.path()) / name);
    for (char c : text) {
      // Any byte of a multi-byte UTF-8 character fails this test whether char is signed or not: it
      // is either below 0x20 as a negative number or above 0x7f.
      ASSERT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << name << ": " << text;
      ASSERT_TRUE(c != '<' && c != '>' && c != '&') << name << ": " << text;
    }
  }
  const JsonNode rows = PageRows(dir.path(), 0);
  // Escaping must lose nothing: read back, the comment is the original text, with U+2028 and the
  // accented letter as UTF-8 bytes.
  EXPECT_EQ(rows.elements[0].Find("movie")->Find("UserComment")->text,
            "</script><img src=x onerror=\"alert(1)\"><!-- \xe2\x80\xa8 \xc3\xa9 & \\");
  // The slash stays a separator in the link, so only the angle brackets are encoded.
  EXPECT_EQ(rows.elements[0].Find("link")->text, "%3C/script%3E.avi");
}

TEST(CatalogueWriter, TheCallerMayWriteTheGeoJson) {
  avimemo_test::TempDir dir;
  CatalogueOptions options;
  options.geoJsonByCaller = true;
  CatalogueWriter writer(dir.path(), options);
  ASSERT_TRUE(writer.Begin());
  // This position is a valid one, so the missing file is due to the option and not to a lack of
  // points.
  ASSERT_TRUE(writer.Add({R"({"GPSLatitude":1,"GPSLongitude":2,"GPSLatitudeRef":"N",
                              "GPSLongitudeRef":"E"})", "a.avi", "", ""}));
  ASSERT_TRUE(writer.Finish());
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / kGeoJsonFile));
  // The manifest names the GeoJSON all the same, so a caller who sets the option has to write it
  // under that name.
  EXPECT_NE(Slurp(fs::path(dir.path()) / "data" / "manifest.js").find("\"geojson\":\"movies.geojson\""),
            std::string::npos);
}

TEST(CatalogueWriter, SaysWhatCouldNotBeWritten) {
  avimemo_test::TempDir dir;
  // No folder can be made below a regular file, which makes Begin fail without relying on access
  // rights.
  const fs::path file = fs::path(dir.path()) / "a file";
  std::ofstream(file) << "x";
  CatalogueWriter writer(file / "catalogue");
  EXPECT_FALSE(writer.Begin());
  EXPECT_NE(writer.Error().find("a file"), std::string::npos) << writer.Error();
  EXPECT_FALSE(writer.Add({MovieJson(0), "a.avi", "", ""}));
  EXPECT_FALSE(writer.Finish());

  // A data page that cannot be written: its folder became a file.
  CatalogueOptions options;
  options.pageMovies = 1;
  CatalogueWriter later(fs::path(dir.path()) / "later", options);
  ASSERT_TRUE(later.Begin());
  ASSERT_TRUE(later.Add({MovieJson(0), "a.avi", "", ""}));
  fs::remove_all(fs::path(dir.path()) / "later" / "data");
  std::ofstream(fs::path(dir.path()) / "later" / "data") << "x";
  // A page is written only when the next movie shows that it is full. The first Add therefore just
  // held its movie, and this one fails while writing page 0, as the error's file name shows.
  EXPECT_FALSE(later.Add({MovieJson(1), "a.avi", "", ""}));
  EXPECT_NE(later.Error().find("page-000000.js"), std::string::npos) << later.Error();
  // Unlike a refused movie, a failed write ends the catalogue: Finish must not report success with
  // a page missing.
  EXPECT_FALSE(later.Finish());
}

}  // namespace
}  // namespace avimemo_catalogue
