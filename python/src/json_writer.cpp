/*
 * Appends JSON tokens to one growing string and places the commas itself. Every value and name
 * passes through Before, which consults a stack with one flag per open container and a flag set by
 * a name just written. The caller must keep the order right, since nothing checks it: a name
 * before each value of an object, and an End call for each Begin.
 */
#include "json_writer.h"

#include <charconv>
#include <cstdio>

#include "utf8.h"

namespace avimemo_python {

void JsonWriter::Before() {
  // The value after a name takes no comma; the one that belonged there was written before the
  // name.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (filled_.empty()) return;
  // In [1,2] the 1 finds false and sets it, and the 2 finds true and gets the comma.
  if (filled_.back()) out_ += ',';
  filled_.back() = true;
}

JsonWriter& JsonWriter::Name(const std::string& utf8) {
  Before();
  Quote(utf8);
  out_ += ':';
  afterKey_ = true;
  return *this;
}

JsonWriter& JsonWriter::BeginObject() {
  Before();
  out_ += '{';
  filled_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  // No Before here: the comma and the parent's flag were settled when the object was opened.
  out_ += '}';
  filled_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  Before();
  out_ += '[';
  filled_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  out_ += ']';
  filled_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::String(const std::string& utf8) {
  Before();
  Quote(utf8);
  return *this;
}

JsonWriter& JsonWriter::Number(long long value) {
  Before();
  // The longest long long takes 20 characters with its sign, so to_chars has room. It writes no
  // NUL, hence the length from end.ptr.
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, static_cast<size_t>(end.ptr - digits));
  return *this;
}

JsonWriter& JsonWriter::RawNumber(const std::string& text) {
  Before();
  out_ += text;
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Before();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::Null() {
  Before();
  out_ += "null";
  return *this;
}

// Controls, DEL, U+2028 and U+2029 as \u escapes (the short ones where
// JSON has them), quote and backslash escaped, every byte that is no UTF-8
// as U+FFFD: as JsonQuote, with runs of plain ASCII copied at once.
void JsonWriter::Quote(const std::string& utf8) {
  out_ += '"';
  size_t pos = 0;
  const size_t n = utf8.size();
  while (pos < n) {
    size_t run = pos;
    while (run < n) {
      const unsigned char c = static_cast<unsigned char>(utf8[run]);
      if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') break;
      ++run;
    }
    out_.append(utf8, pos, run - pos);
    pos = run;
    if (pos == n) break;
    const unsigned char c = static_cast<unsigned char>(utf8[pos]);
    if (c < 0x80) {
      ++pos;
      switch (c) {
        case '"': out_ += "\\\""; continue;
        case '\\': out_ += "\\\\"; continue;
        case '\n': out_ += "\\n"; continue;
        case '\r': out_ += "\\r"; continue;
        case '\t': out_ += "\\t"; continue;
        case '\b': out_ += "\\b"; continue;
        case '\f': out_ += "\\f"; continue;
        default: break;
      }
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out_ += buf;
      continue;
    }
    // Only NextCodePoint moves pos on for bytes from 0x80, and the loop relies on that to end.
    const uint32_t cp = avimemo_cli::NextCodePoint(utf8, pos);
    if (cp == 0x2028 || cp == 0x2029) {
      out_ += cp == 0x2028 ? "\\u2028" : "\\u2029";
    } else {
      avimemo_cli::AppendCodePoint(out_, cp);
    }
  }
  out_ += '"';
}

}  // namespace avimemo_python
