// The JSON every output writes: escapes wherever they fall in a text (the
// writer passes over plain ASCII a word at a time), layout at any depth, and
// texts longer than what the writer gathers before it hands them on.
#include <gtest/gtest.h>

#include <string>

#include "text/json_writer.h"

namespace avimemo {
namespace {

// The JSON string of ASCII text, one character at a time.
std::string Quoted(const std::string& ascii) {
  std::string out = "\"";
  for (unsigned char c : ascii) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string Written(const std::string& text) {
  std::string out;
  {
    JsonWriter json(out, false);
    json.String(text);
  }
  return out;
}

TEST(JsonWriter, EscapesWhereverTheyFallInAText) {
  const std::string specials = std::string("\"\\\n\r\t\b\f\x01\x1f\x7f", 10);
  for (size_t length : {1u, 7u, 8u, 9u, 16u, 17u, 40u}) {
    for (size_t at = 0; at < length; ++at) {
      for (char special : specials) {
        std::string text(length, 'a');
        text[at] = special;
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(Quoted(text), Written(text));
      }
    }
  }
  // Beyond ASCII: UTF-8 as it stands, but the separators JavaScript takes
  // for line ends; bytes that are no UTF-8 become U+FFFD.
  EXPECT_EQ("\"abcdefgh\xC3\xA9ijklmnop\"", Written("abcdefgh\xC3\xA9ijklmnop"));
  EXPECT_EQ("\"abcdefghi\\u2028\"", Written("abcdefghi\xE2\x80\xA8"));
  EXPECT_EQ("\"abcdefghijk\xEF\xBF\xBDz\"", Written("abcdefghijk\xFFz"));
  EXPECT_EQ("\"\xEF\xBF\xBD\"", Written("\xC3"));
  EXPECT_EQ("\"\\u0000x\"", Written(std::string("\0x", 2)));
}

TEST(JsonWriter, LaysOutCompactAndPrettyAtAnyDepth) {
  auto write = [](bool pretty, int depth) {
    std::string out;
    JsonWriter json(out, pretty);
    json.BeginObject();
    json.Key("a"), json.Number(-12);
    json.Key("flat"), json.BeginArray(true), json.Bool(true), json.Null(), json.EndArray();
    json.Key("empty"), json.BeginObject(), json.EndObject();
    json.Key("deep");
    for (int k = 0; k < depth; ++k) json.BeginArray(false);
    json.String("x");
    for (int k = 0; k < depth; ++k) json.EndArray();
    json.Key(std::string("t\"ag")), json.Literal("1.5");
    json.EndObject();
    return out;
  };
  EXPECT_EQ("{\"a\":-12,\"flat\":[true,null],\"empty\":{},\"deep\":[[\"x\"]],\"t\\\"ag\":1.5}",
            write(false, 2));
  EXPECT_EQ(
      "{\n  \"a\": -12,\n  \"flat\": [true, null],\n  \"empty\": {},\n  \"deep\": [\n    [\n"
      "      \"x\"\n    ]\n  ],\n  \"t\\\"ag\": 1.5\n}",
      write(true, 2));
  // Deeper than the levels the writer holds in itself.
  const std::string deep = write(false, 20);
  EXPECT_NE(std::string::npos, deep.find(std::string(20, '[') + "\"x\"" + std::string(20, ']')));
  const std::string pretty = write(true, 20);
  EXPECT_NE(std::string::npos, pretty.find("\n" + std::string(42, ' ') + "\"x\"\n"));
}

TEST(JsonWriter, TextLongerThanWhatItGathersArrivesWholeAndInOrder) {
  std::string expected = "[", out;
  {
    JsonWriter json(out, false);
    json.BeginArray(false);
    for (int k = 0; k < 500; ++k) {
      const std::string text = std::string(static_cast<size_t>(k * 7), 'a' + k % 26) + "\"";
      json.String(text);
      json.Number(k);
      expected += (k ? "," : "") + Quoted(text) + "," + std::to_string(k);
    }
    EXPECT_LT(out.size(), expected.size());
    json.EndArray();
    // The value complete, it is all in out.
    EXPECT_EQ(expected + "]", out);
  }
}

}  // namespace
}  // namespace avimemo
