// The JSON reader: what the tool prints reads back value for value, and
// what is no JSON is refused with a reason.
#include "json_document.h"

#include <gtest/gtest.h>

#include <string>

#include "script_json.h"

namespace avimemo_catalogue {
namespace {

std::string RoundTrip(const std::string& text) {
  JsonNode node;
  std::string error;
  EXPECT_TRUE(ParseJson(text, node, error)) << text << ": " << error;
  std::string out;
  AppendScriptJson(out, node);
  return out;
}

TEST(JsonDocument, ReadsAMovieObject) {
  JsonNode movie;
  std::string error;
  ASSERT_TRUE(ParseJson(R"({
    "SourceFile": "a/clip.avi", "Duration": 0.3, "ImageWidth": 32, "Artist": null,
    "GPSLatitude": -33.85983333, "Found": true,
    "Memo": {"Chains": [{"Items": [1, 2], "Fields": ["4901234567894", "LOT-0815"]}]}
  })", movie, error)) << error;
  ASSERT_TRUE(movie.Is(JsonNode::Kind::kObject));
  EXPECT_EQ(movie.Find("SourceFile")->text, "a/clip.avi");
  // A number is kept as its text and never goes through a double, so no digits change.
  EXPECT_EQ(movie.Find("Duration")->text, "0.3");
  EXPECT_EQ(movie.Find("GPSLatitude")->text, "-33.85983333");  // as written, not reformatted
  EXPECT_TRUE(movie.Find("Artist")->Is(JsonNode::Kind::kNull));
  EXPECT_EQ(movie.Find("Found")->text, "true");
  // An absent key gives a null pointer, whereas a key with the value null gives a node of kind
  // kNull, as Artist does above.
  EXPECT_EQ(movie.Find("Missing"), nullptr);
  const JsonNode* chains = movie.Find("Memo")->Find("Chains");
  ASSERT_TRUE(chains != nullptr && chains->Is(JsonNode::Kind::kArray));
  EXPECT_EQ(chains->elements[0].Find("Fields")->elements[1].text, "LOT-0815");
  // Find on an array gives a null pointer; it does not search the elements, though the first one
  // has Items.
  EXPECT_EQ(movie.Find("Memo")->Find("Chains")->Find("Items"), nullptr);  // no object
}

TEST(JsonDocument, StringsAndNumbersReadAsWritten) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {R"("plain")", R"("plain")"},
      {R"("q\" b\\ s\/ \b\f\n\r\t")", R"("q\" b\\ s/ \u0008\u000c\n\r\t")"},
      {"\"caf\xc3\xa9\"", R"("caf\u00e9")"},
      {R"("\u00e9\u6771")", R"("\u00e9\u6771")"},
      {R"("\ud83c\udfa5")", R"("\ud83c\udfa5")"},           // a pair stays one character
      {R"("\ud83c x \udfa5")", R"("\ufffd x \ufffd")"},     // halves alone do not
      {"\"\xff\xc3(\xed\xa0\x80\"", R"("\ufffd\ufffd(\ufffd\ufffd\ufffd")"},  // invalid bytes
      {"-0", "-0"},
      {"12.50e-3", "12.50e-3"},
      {"1E+9", "1E+9"},
      {" [ 1 , {\"a\" : [ ] } , { } ] ", R"([1,{"a":[]},{}])"},
      {"false", "false"},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.text), c.written) << c.text;
}

TEST(JsonDocument, RefusesWhatIsNoJson) {
  const char* cases[] = {
      "",           "   ",         "{",            "{\"a\" 1}",    "{\"a\":1,}",  "[1,]",
      "[1 2]",      "{a:1}",       "'a'",          "\"open",       "\"a\\x\"",    "\"\\u12g4\"",
      "\"tab\there\"", "01",       "1.",           ".5",           "1e",          "-",
      "+1",         "nul",         "truth",        "{} {}",        "NaN",         "[1]]",
  };
  for (const char* text : cases) {
    JsonNode node;
    std::string error;
    EXPECT_FALSE(ParseJson(text, node, error)) << text;
    EXPECT_NE(error.find(" at byte "), std::string::npos) << text << ": " << error;
    // The node stays null even where a whole value was read before the error, as in "{} {}" or
    // "[1]]", so a caller never sees half a result.
    EXPECT_TRUE(node.Is(JsonNode::Kind::kNull)) << text;
  }
}

TEST(JsonDocument, NestingHasALimit) {
  const auto nested = [](int depth) {
    // Depth 2 gives "[[]]". The parentheses matter: braces would build a string from a list of two
    // characters.
    return std::string(depth, '[') + std::string(depth, ']');
  };
  JsonNode node;
  std::string error;
  // The limit itself is still accepted; one level more is refused.
  EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), node, error)) << error;
  EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth + 1), node, error));
  EXPECT_NE(error.find("nested too deep"), std::string::npos) << error;
  // A million brackets are refused as quickly, without a deep recursion.
  EXPECT_FALSE(ParseJson(std::string(1000000, '{'), node, error));
}

}  // namespace
}  // namespace avimemo_catalogue
