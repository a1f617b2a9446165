// A movie's object as the tool's --json and --jsonl write it (without
// --raw), on one line.  The tool's own writer builds a tree of strings
// first, which takes longer than the reading of the movie; this writes the
// same members in one pass, from the same values (the tool's decoding of
// texts, dates and numbers).  The package's tests hold the two to the same
// text on every movie they have.
#pragma once

#include <string>

#include "movie_info.h"

namespace avimemo_python {

std::string ToolObjectJson(const avimemo_cli::MovieInfo& movie);

}  // namespace avimemo_python
