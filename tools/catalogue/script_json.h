// JSON text that is also safe inside the page's script files: plain ASCII,
// whatever the texts hold.  Every character past U+007E is a \u escape (so
// the files read the same in any encoding a browser may guess), and so are
// '<', '>' and '&', so that no text can spell "</script>" or "<!--" even if
// a file is ever read as markup.  Numbers are written as they were read.
#pragma once

#include <string>
#include <string_view>

#include "json_document.h"

namespace avimemo_catalogue {

// value on one line, without blanks between its tokens.
void AppendScriptJson(std::string& out, const JsonNode& value);

// utf8 as a JSON string, quotes included; invalid bytes become U+FFFD.
void AppendScriptString(std::string& out, std::string_view utf8);

}  // namespace avimemo_catalogue
