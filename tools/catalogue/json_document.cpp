/*
 * Reads JSON text into a tree of JsonNode by recursive descent. ParseJson runs a Reader over the
 * text; its Value looks at one character and hands over to the method for that kind, and Object
 * and Array call Value again for what they hold. All of them share one position, which moves
 * forward as text is accepted, and one error, which the first failure sets. A false result passes
 * straight up to ParseJson, which then empties the tree.
 */
#include "json_document.h"

#include "utf8_walk.h"

namespace avimemo_catalogue {

// Searches in the order of the text, so of duplicate names the first wins. Since anything but an
// object gives nullptr, a caller can look inside a member without checking its kind first.
const JsonNode* JsonNode::Find(std::string_view key) const {
  if (kind != Kind::kObject) return nullptr;
  for (const auto& member : members)
    if (member.first == key) return &member.second;
  return nullptr;
}

namespace {

// Methods expect pos_ at the first character of what they read and leave it just past the end.
// pos_ never exceeds text_.size(), which the substr calls and the subtraction in Hex4 rely on.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool Document(JsonNode& out) {
    Blank();
    if (!Value(out, 0)) return false;
    Blank();
    if (pos_ != text_.size()) return Fail("text after the value");
    return true;
  }

  std::string Error() const { return error_ + " at byte " + std::to_string(at_); }

 private:
  // Keeps only the first reason and its place, and returns false so that callers can write "return
  // Fail(...)".
  bool Fail(const char* what) {
    if (error_.empty()) {
      error_ = what;
      at_ = pos_;
    }
    return false;
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }

  void Blank() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
      ++pos_;
  }

  bool Word(std::string_view word) {
    // Near the end substr gives a shorter piece, which differs from word, so a cut "tru" is
    // refused without reading past the text.
    if (text_.substr(pos_, word.size()) != word) return Fail("not a JSON value");
    pos_ += word.size();
    return true;
  }

  // depth is the number of arrays and objects around this value. In "[[1]]" the outer array gets
  // depth 1, the inner one 2, and the number is read at depth 2.
  bool Value(JsonNode& out, int depth) {
    if (AtEnd()) return Fail("the text ends where a value should be");
    switch (Peek()) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': out.kind = JsonNode::Kind::kString; return String(out.text);
      case 't': out.kind = JsonNode::Kind::kBool; out.text = "true"; return Word("true");
      case 'f': out.kind = JsonNode::Kind::kBool; out.text = "false"; return Word("false");
      case 'n': out.kind = JsonNode::Kind::kNull; return Word("null");
      default: return Number(out);
    }
  }

  bool Object(JsonNode& out, int depth) {
    // Checked before anything inside is read, which bounds the recursion and so the stack: 64
    // levels pass, the 65th fails.
    if (depth > kMaxJsonDepth) return Fail("nested too deep");
    out.kind = JsonNode::Kind::kObject;
    ++pos_;
    Blank();
    if (!AtEnd() && Peek() == '}') {
      ++pos_;
      return true;
    }
    for (;;) {
      Blank();
      // Also reached after a ',', so a trailing comma as in {"a":1,} is refused.
      if (AtEnd() || Peek() != '"') return Fail("a member name should be here");
      // The member joins the tree first and is filled in place. The reference from back() stays
      // good, because reading the value adds only to that value's own lists.
      out.members.emplace_back();
      if (!String(out.members.back().first)) return false;
      Blank();
      if (AtEnd() || Peek() != ':') return Fail("':' should follow the member name");
      ++pos_;
      Blank();
      if (!Value(out.members.back().second, depth)) return false;
      Blank();
      if (AtEnd()) return Fail("the object is not closed");
      if (Peek() == '}') {
        ++pos_;
        return true;
      }
      if (Peek() != ',') return Fail("',' or '}' should be here");
      ++pos_;
    }
  }

  bool Array(JsonNode& out, int depth) {
    if (depth > kMaxJsonDepth) return Fail("nested too deep");
    out.kind = JsonNode::Kind::kArray;
    ++pos_;
    Blank();
    if (!AtEnd() && Peek() == ']') {
      ++pos_;
      return true;
    }
    for (;;) {
      Blank();
      // After a trailing comma this element is added before Value fails on the ']'; ParseJson
      // clears it away with the rest of the tree.
      out.elements.emplace_back();
      if (!Value(out.elements.back(), depth)) return false;
      Blank();
      if (AtEnd()) return Fail("the array is not closed");
      if (Peek() == ']') {
        ++pos_;
        return true;
      }
      if (Peek() != ',') return Fail("',' or ']' should be here");
      ++pos_;
    }
  }

  // false when there is not even one digit, which refuses "1." and "1e".
  bool Digits() {
    const size_t start = pos_;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++pos_;
    return pos_ > start;
  }

  bool Number(JsonNode& out) {
    const size_t start = pos_;
    if (!AtEnd() && Peek() == '-') ++pos_;
    // A leading zero stands alone: "012" is read as 0, and the "12" left over makes the caller
    // fail.
    if (!AtEnd() && Peek() == '0') {
      ++pos_;
    } else if (AtEnd() || Peek() < '1' || Peek() > '9' || !Digits()) {
      // Back to the start, so that for "-x" the error gives the offset of the '-'.
      pos_ = start;
      return Fail("not a JSON value");
    }
    if (!AtEnd() && Peek() == '.') {
      ++pos_;
      if (!Digits()) return Fail("digits should follow '.'");
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++pos_;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
      if (!Digits()) return Fail("digits should follow the exponent");
    }
    out.kind = JsonNode::Kind::kNumber;
    out.text = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  bool Hex4(uint32_t& value) {
    if (text_.size() - pos_ < 4) return Fail("four hex digits should follow \\u");
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_ + i];
      uint32_t digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return Fail("four hex digits should follow \\u");
      value = value * 16 + digit;
    }
    pos_ += 4;
    return true;
  }

  // \uXXXX, with the low half of a surrogate pair when one follows; a half
  // without its partner is U+FFFD.
  bool Unicode(std::string& out) {
    uint32_t cp;
    if (!Hex4(cp)) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
      // The place of the second backslash. When that escape is no low half, String reads it again
      // from here, and the first half is appended alone.
      const size_t mark = pos_;
      pos_ += 2;
      uint32_t low;
      if (!Hex4(low)) return false;
      if (low >= 0xDC00 && low <= 0xDFFF)
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      else
        pos_ = mark;  // the next escape stands on its own
    }
    AppendUtf8(out, cp);  // a lone surrogate becomes U+FFFD
    return true;
  }

  bool String(std::string& out) {
    ++pos_;  // the opening quote
    for (;;) {
      if (AtEnd()) return Fail("the string is not closed");
      const char c = Peek();
      if (c == '"') {
        ++pos_;
        return true;
      }
      // Without the cast, a signed char would make bytes from 0x80 up negative, and they would
      // count as control characters.
      if (static_cast<uint8_t>(c) < 0x20) return Fail("a control character inside a string");
      if (static_cast<uint8_t>(c) >= 0x80) {
        // Decoding and encoding again, instead of copying the bytes, is what puts U+FFFD in place
        // of invalid ones.
        AppendUtf8(out, NextCodePoint(text_, pos_));
        continue;
      }
      if (c != '\\') {
        // A run of plain ASCII, in one piece.
        const size_t start = pos_;
        // The first character has already passed these tests, so the run has at least one byte and
        // the outer loop moves on.
        while (!AtEnd() && Peek() != '"' && Peek() != '\\' && static_cast<uint8_t>(Peek()) >= 0x20 &&
               static_cast<uint8_t>(Peek()) < 0x80)
          ++pos_;
        out.append(text_, start, pos_ - start);
        continue;
      }
      ++pos_;
      if (AtEnd()) return Fail("the string is not closed");
      const char e = Peek();
      ++pos_;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (!Unicode(out)) return false;
          break;
        // Steps back so that the error's offset is that of the letter after the backslash.
        default: --pos_; return Fail("an unknown escape");
      }
    }
  }

  std::string_view text_;
  size_t pos_ = 0;
  std::string error_;
  size_t at_ = 0;
};

}  // namespace

bool ParseJson(std::string_view text, JsonNode& out, std::string& error) {
  // Empties a node used before, since the reader only appends to its lists and strings.
  out = JsonNode();
  Reader reader(text);
  if (reader.Document(out)) return true;
  error = reader.Error();
  // A caller never sees half a tree. The error is written on this path only and keeps its old text
  // after a success.
  out = JsonNode();
  return false;
}

}  // namespace avimemo_catalogue
