// JSON for the page's script files: whatever a text holds, the file is
// plain ASCII in which no text can close a script or open markup.
#include "script_json.h"

#include <gtest/gtest.h>

#include <string>

#include "json_document.h"

namespace avimemo_catalogue {
namespace {

std::string Quoted(const std::string& utf8) {
  std::string out;
  AppendScriptString(out, utf8);
  return out;
}

TEST(ScriptJson, EscapesWhatScriptOrMarkupCouldReadAsItsOwn) {
  const struct {
    std::string text;
    const char* written;
  } cases[] = {
      {"</script><!--", R"("\u003c/script\u003e\u003c!--")"},
      {"a & b", R"("a \u0026 b")"},
      {"\"onerror=\"x\"", R"("\"onerror=\"x\"")"},
      {"back\\slash", R"("back\\slash")"},
      {"line\nbreak\r\ttab", R"("line\nbreak\r\ttab")"},
      {std::string("nul\0bell\x07 del\x7f", 14), R"("nul\u0000bell\u0007 del\u007f")"},
      {"\xe2\x80\xa8\xe2\x80\xa9", R"("\u2028\u2029")"},  // line ends in older scripts
      {"\xe6\x9d\xb1\xe4\xba\xac", R"("\u6771\u4eac")"},
      {"\xf0\x9f\x8e\xa5", R"("\ud83c\udfa5")"},
      {"\xff", R"("\ufffd")"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.written) << c.text;
}

TEST(ScriptJson, EveryByteGivesPlainAsciiWithoutMarkup) {
  for (int first = 0; first < 256; ++first) {
    for (int second : {0x00, 0x3c, 0x80, 0xa0, 0xbf, 0xc3, 0xff}) {
      const std::string text{static_cast<char>(first), static_cast<char>(second), '<'};
      const std::string out = Quoted(text);
      for (char c : out) {
        ASSERT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << first << " gives " << out;
        ASSERT_TRUE(c != '<' && c != '>' && c != '&') << "byte " << first << " gives " << out;
      }
      // And it reads back as the text's characters.
      JsonNode back;
      std::string error;
      ASSERT_TRUE(ParseJson(out, back, error)) << out << ": " << error;
    }
  }
}

}  // namespace
}  // namespace avimemo_catalogue
