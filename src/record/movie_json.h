// The JSON object of one movie: what --json prints for each movie, and
// --jsonl on one line.
#pragma once

#include <string>

#include "reading/movie_reading.h"
#include "text/json_writer.h"

namespace avimemo {

// SourceFile first (sourceFile: the path as UTF-8), then Error for a movie
// that could not be read, else its Warning when it has one and every field
// of the table (movie_fields.h); raw: the texts' bytes in hex as well.
void WriteMovieJson(const MovieReading& movie, const std::string& sourceFile, bool raw,
                    JsonWriter& json);

}  // namespace avimemo
