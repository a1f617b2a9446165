// A JSON text written in one pass into one string, on one line: what the
// tool's JSON tree (tools/cli/json_value.h) prints with RenderLine, without
// building the tree first.  Strings are quoted as JsonQuote quotes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace avimemo_python {

class JsonWriter {
 public:
  JsonWriter() { out_.reserve(2048); }

  // A member's name inside an object: a constant of plain ASCII that needs
  // no escape, or (Name) any text.
  template <size_t N>
  JsonWriter& Key(const char (&plain)[N]) {
    Before();
    out_ += '"';
    out_.append(plain, N - 1);
    out_.append("\":", 2);
    afterKey_ = true;
    return *this;
  }
  JsonWriter& Name(const std::string& utf8);

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();

  JsonWriter& String(const std::string& utf8);
  JsonWriter& Number(long long value);
  JsonWriter& RawNumber(const std::string& text);  // already a JSON number
  JsonWriter& Bool(bool value);
  JsonWriter& Null();

  std::string Take() { return std::move(out_); }

 private:
  void Before();  // the comma before a value or member, where one belongs
  void Quote(const std::string& utf8);

  std::string out_;
  // Per open object or array, deepest last: whether it holds anything yet.
  std::vector<bool> filled_;
  bool afterKey_ = false;
};

}  // namespace avimemo_python
