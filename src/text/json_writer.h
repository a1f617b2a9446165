// JSON written as it is built, straight into the caller's text: no tree is
// held, so a value costs what its bytes cost.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace avimemo {

// Appends the JSON form of a string, quotes included: controls, quote and
// backslash escaped, U+2028/U+2029 too, so that the text is also safe as
// JavaScript; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, const char* bytes, size_t n);
inline void AppendJsonString(std::string& out, const std::string& utf8) {
  AppendJsonString(out, utf8.data(), utf8.size());
}

// Pretty: two blanks a level, a member a line, "key": value; arrays that
// are declared flat (of scalars, or of such arrays) stay on one line as
// [a, b]; an empty object or array is {} or [].  Otherwise one line
// without a blank between the tokens.  level: the level at which the first
// value stands (its members are indented one more).
class JsonWriter {
 public:
  JsonWriter(std::string& out, bool pretty, int level = 0)
      : out_(out), pretty_(pretty), level_(level) {}

  void BeginObject();
  void EndObject();
  void BeginArray(bool flat);
  void EndArray();
  void Key(const char* key);           // a member's name, before its value
  void Key(const std::string& key);
  void String(const std::string& utf8);
  void Literal(const char* text);      // a number, true, false or null as written
  void Literal(const std::string& text) { Literal(text.c_str()); }
  void Number(long long value);
  void Null() { Literal("null"); }
  void Bool(bool value) { Literal(value ? "true" : "false"); }

 private:
  struct Open {
    bool object;
    bool flat;
    size_t count = 0;
  };
  void BeforeValue();
  void NewLine(int level);

  std::string& out_;
  const bool pretty_;
  const int level_;
  bool keyed_ = false;  // a key was written: its value follows it
  std::vector<Open> open_;
};

}  // namespace avimemo
