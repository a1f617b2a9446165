#include "text/json_writer.h"

#include <cstdint>
#include <cstdio>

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

}  // namespace

void AppendJsonString(std::string& out, const char* bytes, size_t n) {
  out += '"';
  size_t pos = 0;
  while (pos < n) {
    // The plain printable ASCII of a run is copied as one block.
    size_t end = pos;
    while (end < n && kPlain.plain[static_cast<uint8_t>(bytes[end])]) ++end;
    out.append(bytes + pos, end - pos);
    pos = end;
    if (pos == n) break;
    const uint32_t cp = NextCodePoint(bytes, n, pos);
    if (cp < 0x20 || cp == '"' || cp == '\\' || cp == 0x7F || cp == 0x2028 || cp == 0x2029)
      AppendEscape(out, cp);
    else
      AppendCodePoint(out, cp);
  }
  out += '"';
}

void JsonWriter::NewLine(int level) {
  out_ += '\n';
  out_.append(2 * static_cast<size_t>(level), ' ');
}

void JsonWriter::BeforeValue() {
  if (keyed_) {
    keyed_ = false;
    return;
  }
  if (open_.empty()) return;
  Open& in = open_.back();
  if (!pretty_) {
    if (in.count) out_ += ',';
  } else if (in.flat) {
    if (in.count) out_ += ", ";
  } else {
    if (in.count) out_ += ',';
    NewLine(level_ + static_cast<int>(open_.size()));
  }
  ++in.count;
}

void JsonWriter::Key(const char* key) {
  BeforeValue();
  AppendJsonString(out_, key, std::char_traits<char>::length(key));
  out_ += pretty_ ? ": " : ":";
  keyed_ = true;
}

void JsonWriter::Key(const std::string& key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_ += pretty_ ? ": " : ":";
  keyed_ = true;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  open_.push_back(Open{true, false});
}

void JsonWriter::EndObject() {
  const bool empty = open_.back().count == 0;
  open_.pop_back();
  if (pretty_ && !empty) NewLine(level_ + static_cast<int>(open_.size()));
  out_ += '}';
}

void JsonWriter::BeginArray(bool flat) {
  BeforeValue();
  out_ += '[';
  // Inside a flat array every array is flat.
  open_.push_back(Open{false, flat || (!open_.empty() && open_.back().flat)});
}

void JsonWriter::EndArray() {
  const Open closed = open_.back();
  open_.pop_back();
  if (pretty_ && !closed.flat && closed.count) NewLine(level_ + static_cast<int>(open_.size()));
  out_ += ']';
}

void JsonWriter::String(const std::string& utf8) {
  BeforeValue();
  AppendJsonString(out_, utf8);
}

void JsonWriter::Literal(const char* text) {
  BeforeValue();
  out_ += text;
}

void JsonWriter::Number(long long value) {
  BeforeValue();
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%lld", value);
  out_.append(buf, static_cast<size_t>(n));
}

}  // namespace avimemo
