// A small JSON tree, enough to build one object per movie and print it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace avimemo_cli {

class JsonValue {
 public:
  static JsonValue Null();
  static JsonValue Bool(bool value);
  static JsonValue Number(long long value);
  static JsonValue RawNumber(const std::string& text);  // already a JSON number
  static JsonValue String(const std::string& utf8);     // invalid UTF-8 becomes U+FFFD
  static JsonValue Object();
  static JsonValue Array();

  JsonValue& Add(const std::string& key, JsonValue value);  // objects
  JsonValue& Push(JsonValue value);                          // arrays

  // Two blanks per level; indent is the level of this value.
  void Render(std::string& out, int indent) const;
  // The same value on one line, without a blank between its tokens.
  void RenderLine(std::string& out) const;

 private:
  bool IsFlat() const;  // a scalar or an array of scalars

  enum class Kind { Scalar, Object, Array };
  Kind kind_ = Kind::Scalar;
  std::string scalar_;
  std::vector<std::pair<std::string, JsonValue>> members_;
  std::vector<JsonValue> elements_;
};

// The JSON form of a string, quotes included: controls, quote and backslash
// escaped, U+2028/U+2029 too, so that the text is also safe as JavaScript.
std::string JsonQuote(const std::string& utf8);

}  // namespace avimemo_cli
