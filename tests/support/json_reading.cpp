/*
 * Turns JSON text into a tree of Json values and gives checked access to it. Parsing is recursive
 * descent over one string: a single cursor moves forward through it, and objects and arrays call
 * back into the value reader for their members. Malformed input that the parser detects ends in a
 * std::runtime_error carrying the byte offset. On the finished tree, lookups of absent members
 * yield a null value, while reading a value as the wrong type throws.
 */
#include "json_reading.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace avimemo_test {

class JsonParser {
 public:
  // Keeps a reference, so the text must outlive the parser.
  explicit JsonParser(const std::string& s) : s_(s) {}

  Json Document() {
    Json j = Value();
    Blanks();
    if (at_ != s_.size()) Fail("text after the value");
    return j;
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("json: ") + what + " at " + std::to_string(at_));
  }
  void Blanks() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t'))
      ++at_;
  }
  // Skips blanks even when c is not there, so a failed Take may still move the cursor.
  bool Take(char c) {
    Blanks();
    if (at_ < s_.size() && s_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail("unexpected character");
  }
  bool Word(const char* w) {
    const std::string word(w);
    // compare() shortens the range at the end of the text, so a cut-off word is a mismatch and the
    // cursor stays put.
    if (s_.compare(at_, word.size(), word) != 0) return false;
    at_ += word.size();
    return true;
  }
  // Lead byte first, then six bits per following byte: 0xE9 becomes C3 A9.
  static void Utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  unsigned Hex4() {
    if (at_ + 4 > s_.size()) Fail("short \\u escape");
    const unsigned v = static_cast<unsigned>(std::stoul(s_.substr(at_, 4), nullptr, 16));
    at_ += 4;
    return v;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (true) {
      if (at_ >= s_.size()) Fail("unterminated string");
      const char c = s_[at_++];
      if (c == '"') return out;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= s_.size()) Fail("unterminated escape");
      const char e = s_[at_++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          unsigned cp = Hex4();
          // A high surrogate followed by another escape forms one code point: D83D then DE00 gives
          // 0x10000 + 0xF400 + 0x200 = 0x1F600.
          if (cp >= 0xD800 && cp <= 0xDBFF && Word("\\u")) cp = 0x10000 + ((cp - 0xD800) << 10) + (Hex4() - 0xDC00);
          Utf8(out, cp);
          break;
        }
        // Covers the quote, backslash and slash, which stand for themselves.
        default: out += e;
      }
    }
  }
  Json Value() {
    Blanks();
    Json j;
    if (at_ >= s_.size()) Fail("no value");
    const char c = s_[at_];
    if (c == '{') {
      ++at_;
      j.kind_ = Json::kObject;
      // The empty object is settled here, because the loop demands a key on each pass; a comma
      // before the closing brace therefore fails.
      if (Take('}')) return j;
      do {
        Blanks();
        std::string key = String();
        Expect(':');
        // A repeated key overwrites the earlier value.
        j.object_[key] = Value();
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      ++at_;
      j.kind_ = Json::kArray;
      if (Take(']')) return j;
      do j.array_.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      j.kind_ = Json::kString;
      j.string_ = String();
    } else if (Word("true")) {
      j.kind_ = Json::kBool;
      j.bool_ = true;
    } else if (Word("false")) {
      j.kind_ = Json::kBool;
    } else if (Word("null")) {
    } else {
      // strtod finds the end of the number itself; consuming nothing means that no value starts
      // here.
      const char* begin = s_.c_str() + at_;
      char* end = nullptr;
      j.number_ = std::strtod(begin, &end);
      if (end == begin) Fail("no value");
      j.kind_ = Json::kNumber;
      at_ += static_cast<size_t>(end - begin);
    }
    return j;
  }

  const std::string& s_;
  size_t at_ = 0;
};

Json Json::Parse(const std::string& text) { return JsonParser(text).Document(); }

Json Json::ParseFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("json: cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

const Json& Json::operator[](const std::string& key) const {
  // Static, so the returned reference stays valid and lookups can be chained through absent
  // members.
  static const Json null;
  if (kind_ != kObject) return null;
  const auto it = object_.find(key);
  return it == object_.end() ? null : it->second;
}

const Json& Json::operator[](size_t index) const {
  static const Json null;
  return kind_ == kArray && index < array_.size() ? array_[index] : null;
}

const std::string& Json::Text() const {
  if (kind_ != kString) throw std::runtime_error("json: not a string");
  return string_;
}

double Json::Number() const {
  if (kind_ != kNumber) throw std::runtime_error("json: not a number");
  return number_;
}

// Text after a leading number is ignored: "12.5 s" gives 12.5. A string without one throws.
double Json::NumberOrText() const {
  if (kind_ == kNumber) return number_;
  const std::string& t = Text();
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str()) throw std::runtime_error("json: no number in \"" + t + "\"");
  return v;
}

}  // namespace avimemo_test
