/*
 * Writes a JsonNode tree, or a single text, as JSON that can stand in a script file.
 * AppendScriptJson walks the tree and sends every string and member name through
 * AppendScriptString, which copies runs of harmless ASCII whole and decodes the rest one code
 * point at a time to escape it. Both append to the caller's string, so a row can be built up
 * without temporary copies.
 */
#include "script_json.h"

#include "utf8_walk.h"

namespace avimemo_catalogue {

namespace {

void AppendEscape(std::string& out, uint32_t unit) {
  static const char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

}  // namespace

void AppendScriptString(std::string& out, std::string_view utf8) {
  out += '"';
  // Bytes from 0x80 up fail here whether char is signed (below 0x20) or not (above 0x7F).
  const auto plain = [](char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
  };
  size_t pos = 0;
  while (pos < utf8.size()) {
    if (plain(utf8[pos])) {
      const size_t start = pos;
      while (pos < utf8.size() && plain(utf8[pos])) ++pos;
      out.append(utf8, start, pos - start);
      continue;
    }
    const uint32_t cp = NextCodePoint(utf8, pos);
    switch (cp) {
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '<': case '>': case '&': AppendEscape(out, cp); continue;
      default: break;
    }
    if (cp >= 0x20 && cp < 0x7F) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendEscape(out, cp);
    } else {
      const uint32_t v = cp - 0x10000;
      AppendEscape(out, 0xD800 + (v >> 10));
      AppendEscape(out, 0xDC00 + (v & 0x3FF));
    }
  }
  out += '"';
}

void AppendScriptJson(std::string& out, const JsonNode& value) {
  switch (value.kind) {
    case JsonNode::Kind::kNull: out += "null"; return;
    case JsonNode::Kind::kBool:
    // Written unquoted and unescaped, so a node of these kinds must hold a valid JSON literal, as
    // the ones from ParseJson do.
    case JsonNode::Kind::kNumber: out += value.text; return;
    case JsonNode::Kind::kString: AppendScriptString(out, value.text); return;
    case JsonNode::Kind::kArray: {
      out += '[';
      for (size_t i = 0; i < value.elements.size(); ++i) {
        if (i > 0) out += ',';
        AppendScriptJson(out, value.elements[i]);
      }
      out += ']';
      return;
    }
    case JsonNode::Kind::kObject: {
      out += '{';
      for (size_t i = 0; i < value.members.size(); ++i) {
        if (i > 0) out += ',';
        AppendScriptString(out, value.members[i].first);
        out += ':';
        AppendScriptJson(out, value.members[i].second);
      }
      out += '}';
      return;
    }
  }
}

}  // namespace avimemo_catalogue
