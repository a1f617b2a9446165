// A JSON reader: the tool's object for one movie, as text, becomes a tree
// that the catalogue picks its values from.  Numbers keep the text they were
// written with, so that they reach the page digit for digit.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace avimemo_catalogue {

struct JsonNode {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  // kBool: "true" or "false"; kNumber: the number as written; kString: the
  // value in UTF-8 (escapes resolved, invalid bytes as U+FFFD).
  std::string text;
  std::vector<JsonNode> elements;                         // kArray
  std::vector<std::pair<std::string, JsonNode>> members;  // kObject, in order

  bool Is(Kind k) const { return kind == k; }
  // The first member named key of an object; nullptr when there is none or
  // this is no object.
  const JsonNode* Find(std::string_view key) const;
};

// Nesting deeper than this is refused: a movie's object is four levels deep.
inline constexpr int kMaxJsonDepth = 64;

// Reads one JSON value (RFC 8259) with nothing but white space around it.
// Returns false, with the reason and its byte offset in error, when the text
// is not one.
bool ParseJson(std::string_view text, JsonNode& out, std::string& error);

}  // namespace avimemo_catalogue
