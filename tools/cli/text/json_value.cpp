/*
 * Builds a tree of JSON values and writes it out, indented or on a single line. Scalars become
 * finished JSON text when they are made, so both renderers copy them as they stand. Objects and
 * arrays hold their children by value and are written recursively, in the order the children were
 * added.
 */
#include "text/json_value.h"

#include <cstdio>

#include "text/utf8.h"

namespace avimemo_cli {

std::string JsonQuote(const std::string& text) {
  return "\"" + MapCodePoints(text, [](uint32_t cp, std::string& out) {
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
    if (cp < 0x20 || cp == 0x7F || cp == 0x2028 || cp == 0x2029) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
      out += buf;
    } else {
      AppendCodePoint(out, cp);
    }
  }) + "\"";
}

JsonValue JsonValue::Null() { return RawNumber("null"); }
JsonValue JsonValue::Bool(bool value) { return RawNumber(value ? "true" : "false"); }
JsonValue JsonValue::Number(long long value) { return RawNumber(std::to_string(value)); }

// The text is written unquoted and unchecked, so it must already be valid JSON. The other scalar
// makers pass through here too.
JsonValue JsonValue::RawNumber(const std::string& text) {
  JsonValue v;
  v.scalar_ = text;
  return v;
}

JsonValue JsonValue::String(const std::string& utf8) { return RawNumber(JsonQuote(utf8)); }

JsonValue JsonValue::Object() {
  JsonValue v;
  v.kind_ = Kind::Object;
  return v;
}

JsonValue JsonValue::Array() {
  JsonValue v;
  v.kind_ = Kind::Array;
  return v;
}

// Appends without looking for the key, so a key added twice is written twice.
JsonValue& JsonValue::Add(const std::string& key, JsonValue value) {
  members_.emplace_back(key, std::move(value));
  return *this;
}

JsonValue& JsonValue::Push(JsonValue value) {
  elements_.push_back(std::move(value));
  return *this;
}

// An empty array counts as flat; an object does not, even when empty.
bool JsonValue::IsFlat() const {
  if (kind_ == Kind::Scalar) return true;
  if (kind_ != Kind::Array) return false;
  for (const JsonValue& e : elements_)
    if (e.kind_ != Kind::Scalar) return false;
  return true;
}

// Writes no indent before its first line and no newline after its last: the caller places both. At
// indent 1, members get 4 spaces and the closing bracket 2.
void JsonValue::Render(std::string& out, int indent) const {
  const std::string inner(2 * (indent + 1), ' ');
  const std::string outer(2 * indent, ' ');
  switch (kind_) {
    case Kind::Scalar:
      out += scalar_;
      return;
    case Kind::Object:
      if (members_.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      for (size_t k = 0; k < members_.size(); ++k) {
        out += inner + JsonQuote(members_[k].first) + ": ";
        members_[k].second.Render(out, indent + 1);
        out += k + 1 < members_.size() ? ",\n" : "\n";
      }
      out += outer + "}";
      return;
    case Kind::Array: {
      if (elements_.empty()) {
        out += "[]";
        return;
      }
      // Arrays of scalars, and of such arrays, stay on one line.
      bool flat = true;
      // [[1, 2], [3]] stays whole, while [[[1]]] breaks at its outer level and keeps [[1]] on one
      // line.
      for (const JsonValue& e : elements_) flat = flat && e.IsFlat();
      if (flat) {
        out += "[";
        for (size_t k = 0; k < elements_.size(); ++k) {
          if (k) out += ", ";
          elements_[k].Render(out, indent + 1);
        }
        out += "]";
        return;
      }
      out += "[\n";
      for (size_t k = 0; k < elements_.size(); ++k) {
        out += inner;
        elements_[k].Render(out, indent + 1);
        out += k + 1 < elements_.size() ? ",\n" : "\n";
      }
      out += outer + "]";
      return;
    }
  }
}

// Puts no whitespace between tokens, and JsonQuote escapes newlines inside strings, so these add
// no line break.
void JsonValue::RenderLine(std::string& out) const {
  switch (kind_) {
    case Kind::Scalar:
      out += scalar_;
      return;
    case Kind::Object:
      out += "{";
      for (size_t k = 0; k < members_.size(); ++k) {
        if (k) out += ",";
        out += JsonQuote(members_[k].first) + ":";
        members_[k].second.RenderLine(out);
      }
      out += "}";
      return;
    case Kind::Array:
      out += "[";
      for (size_t k = 0; k < elements_.size(); ++k) {
        if (k) out += ",";
        elements_[k].RenderLine(out);
      }
      out += "]";
      return;
  }
}

}  // namespace avimemo_cli
