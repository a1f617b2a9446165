// JSON written as it is built, into the caller's text: no tree is held, so
// a value costs what its bytes cost.
#pragma once

#include <cstddef>
#include <cstring>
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
//
// The text is gathered in the writer and appended to out in blocks: out
// holds a value once it is complete (its last bracket or its scalar
// written at the top level), or once Flush() was called.
class JsonWriter {
 public:
  JsonWriter(std::string& out, bool pretty, int level = 0)
      : out_(out), pretty_(pretty), level_(level) {}
  // What is left of a value that was not completed is dropped when the
  // writer could not hand it on (no memory): a destructor throws nothing.
  ~JsonWriter() {
    try {
      Flush();
    } catch (...) {
    }
  }
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray(bool flat);
  void EndArray();
  void Key(const char* key);           // a member's name, before its value
  void Key(const std::string& key);
  // A name the program itself writes, n bytes of printable ASCII that need
  // no escape (the fields' names): copied as it stands.
  void PlainKey(const char* key, size_t n);
  void String(const std::string& utf8);
  void Literal(const char* text);      // a number, true, false or null as written
  void Literal(const std::string& text);
  void Number(long long value);
  void Null() { Word("null", 4); }
  void Bool(bool value) { value ? Word("true", 4) : Word("false", 5); }

  // Appends what was written so far to out.
  void Flush() {
    out_.append(buf_, used_);
    used_ = 0;
  }

 private:
  struct Open {
    bool object = false;
    bool flat = false;
    size_t count = 0;
  };
  void BeforeValue();
  void AfterValue() {
    if (depth_ == 0) Flush();
  }
  void AfterKey();
  void Word(const char* text, size_t n);
  void QuotedString(const char* bytes, size_t n);
  void NewLine(int level);
  // The open objects and arrays, innermost last: the first levels in the
  // writer itself, so that a movie's object costs no allocation for them.
  void Push(Open open);
  void Pop() { --depth_; }
  Open& Top() { return depth_ <= kInline ? inline_[depth_ - 1] : deeper_[depth_ - kInline - 1]; }
  int Depth() const { return static_cast<int>(depth_); }

  void Put(char c) {
    if (used_ == kBuffer) Flush();
    buf_[used_++] = c;
  }
  void Put(const char* bytes, size_t n) {
    if (n > kBuffer - used_) {
      Flush();
      if (n > kBuffer) {
        out_.append(bytes, n);
        return;
      }
    }
    std::memcpy(buf_ + used_, bytes, n);
    used_ += n;
  }

  std::string& out_;
  const bool pretty_;
  const int level_;
  bool keyed_ = false;  // a key was written: its value follows it
  static constexpr size_t kInline = 8;
  Open inline_[kInline];
  std::vector<Open> deeper_;
  size_t depth_ = 0;
  static constexpr size_t kBuffer = 2048;
  static constexpr size_t kShortKey = 64;
  size_t used_ = 0;
  char buf_[kBuffer];
};

}  // namespace avimemo
