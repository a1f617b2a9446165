#include "text/json_writer.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "text/utf8.h"

namespace avimemo {

namespace {

void AppendEscape(std::string& out, uint32_t cp) {
  switch (cp) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    default: break;
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
  out += buf;
}

// The bytes that stand for themselves in a JSON string: printable ASCII but
// the quote and the backslash.
struct PlainBytes {
  bool plain[256] = {};
  constexpr PlainBytes() {
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\';
  }
};
constexpr PlainBytes kPlain;

// Whether any of the eight bytes of w is not plain: below 0x20, above 0x7E,
// the quote or the backslash.  Most texts are plain ASCII, which this passes
// over a word at a time.
bool AnyNotPlain(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t below = (w - kOnes * 0x20) & ~w;                // a byte < 0x20
  const uint64_t above = ((w & ~kHigh) + kOnes * 0x01) | w;      // a byte >= 0x7F
  const uint64_t quote = w ^ (kOnes * '"'), slash = w ^ (kOnes * '\\');
  const uint64_t zeroQ = (quote - kOnes) & ~quote, zeroS = (slash - kOnes) & ~slash;
  return ((below | above | zeroQ | zeroS) & kHigh) != 0;
}

// The end of the run of plain bytes from pos.
size_t PlainRun(const char* bytes, size_t pos, size_t n) {
  while (n - pos >= 8) {
    uint64_t w;
    std::memcpy(&w, bytes + pos, 8);
    if (AnyNotPlain(w)) break;
    pos += 8;
  }
  while (pos < n && kPlain.plain[static_cast<uint8_t>(bytes[pos])]) ++pos;
  return pos;
}

}  // namespace

void AppendJsonString(std::string& out, const char* bytes, size_t n) {
  out.push_back('"');
  size_t pos = 0;
  while (pos < n) {
    // The plain printable ASCII of a run is copied as one block.
    const size_t end = PlainRun(bytes, pos, n);
    out.append(bytes + pos, end - pos);
    pos = end;
    if (pos == n) break;
    const uint32_t cp = NextCodePoint(bytes, n, pos);
    if (cp < 0x20 || cp == '"' || cp == '\\' || cp == 0x7F || cp == 0x2028 || cp == 0x2029)
      AppendEscape(out, cp);
    else
      AppendCodePoint(out, cp);
  }
  out.push_back('"');
}

void JsonWriter::QuotedString(const char* bytes, size_t n) {
  size_t pos = 0;
  if (n + 2 <= kBuffer - used_) {
    // Short plain texts, most keys and values, in one pass: copied while
    // they are looked at.
    char* to = buf_ + used_;
    *to++ = '"';
    while (pos < n && kPlain.plain[static_cast<uint8_t>(bytes[pos])]) {
      to[pos] = bytes[pos];
      ++pos;
    }
    used_ += 1 + pos;
    if (pos == n) {
      buf_[used_++] = '"';
      return;
    }
  } else {
    Put('"');
  }
  while (pos < n) {
    const size_t end = PlainRun(bytes, pos, n);
    Put(bytes + pos, end - pos);
    pos = end;
    if (pos == n) break;
    // What is not plain ASCII is rare: made by the string form above.
    const size_t start = pos;
    NextCodePoint(bytes, n, pos);
    std::string piece;
    AppendJsonString(piece, bytes + start, pos - start);
    Put(piece.data() + 1, piece.size() - 2);
  }
  Put('"');
}

void JsonWriter::NewLine(int level) {
  Put('\n');
  for (int k = 0; k < level; ++k) Put("  ", 2);
}

void JsonWriter::Push(Open open) {
  if (depth_ >= kInline) {
    deeper_.resize(depth_ - kInline);
    deeper_.push_back(open);
  } else {
    inline_[depth_] = open;
  }
  ++depth_;
}

void JsonWriter::BeforeValue() {
  if (keyed_) {
    keyed_ = false;
    return;
  }
  if (depth_ == 0) return;
  Open& in = Top();
  if (!pretty_) {
    if (in.count) Put(',');
  } else if (in.flat) {
    if (in.count) Put(", ", 2);
  } else {
    if (in.count) Put(',');
    NewLine(level_ + Depth());
  }
  ++in.count;
}

void JsonWriter::AfterKey() {
  if (pretty_)
    Put(": ", 2);
  else
    Put(':');
  keyed_ = true;
}

void JsonWriter::Key(const char* key) {
  BeforeValue();
  // A key of the program's own, plain and short, is copied as its end is
  // looked for; any other goes the long way.
  size_t n = 0;
  const size_t room = kBuffer - used_;
  if (room > kShortKey + 3) {
    char* to = buf_ + used_ + 1;
    while (n < kShortKey && key[n] != '\0' && kPlain.plain[static_cast<uint8_t>(key[n])]) {
      to[n] = key[n];
      ++n;
    }
    if (key[n] == '\0') {
      buf_[used_] = '"';
      used_ += 1 + n;
      buf_[used_++] = '"';
      AfterKey();
      return;
    }
  }
  QuotedString(key, std::char_traits<char>::length(key));
  AfterKey();
}

void JsonWriter::PlainKey(const char* key, size_t n) {
  BeforeValue();
  Put('"');
  Put(key, n);
  Put('"');
  AfterKey();
}

void JsonWriter::Key(const std::string& key) {
  BeforeValue();
  QuotedString(key.data(), key.size());
  AfterKey();
}

void JsonWriter::BeginObject() {
  BeforeValue();
  Put('{');
  Push(Open{true, false});
}

void JsonWriter::EndObject() {
  const bool empty = Top().count == 0;
  Pop();
  if (pretty_ && !empty) NewLine(level_ + Depth());
  Put('}');
  AfterValue();
}

void JsonWriter::BeginArray(bool flat) {
  BeforeValue();
  Put('[');
  // Inside a flat array every array is flat.
  Push(Open{false, flat || (depth_ > 0 && Top().flat)});
}

void JsonWriter::EndArray() {
  const Open closed = Top();
  Pop();
  if (pretty_ && !closed.flat && closed.count) NewLine(level_ + Depth());
  Put(']');
  AfterValue();
}

void JsonWriter::String(const std::string& utf8) {
  BeforeValue();
  QuotedString(utf8.data(), utf8.size());
  AfterValue();
}

void JsonWriter::Word(const char* text, size_t n) {
  BeforeValue();
  Put(text, n);
  AfterValue();
}

void JsonWriter::Literal(const char* text) { Word(text, std::char_traits<char>::length(text)); }

void JsonWriter::Literal(const std::string& text) { Word(text.data(), text.size()); }

void JsonWriter::Number(long long value) {
  char buf[24];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
  Word(buf, static_cast<size_t>(r.ptr - buf));
}

}  // namespace avimemo
