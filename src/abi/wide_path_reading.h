// A movie named by a UTF-16 path, as AvimemoReadJsonW takes it.
#pragma once

#include <string>

#include "abi/avimemo_read.h"
#include "reading/movie_reading.h"

namespace avimemo {

// The path as UTF-8, for "SourceFile": a surrogate without its partner
// becomes U+FFFD, as a wide command line converted to UTF-8 gives it.
std::string WidePathText(const AvimemoReadWideChar* path);

// Reads the movie at path into out; out.path is text (WidePathText's).  On
// Windows the movie is opened by its UTF-16 name itself, longer than
// MAX_PATH too; elsewhere by its UTF-8 form, and a path that has none
// (a lone surrogate) names no file.  Throws only std::bad_alloc.
void ReadWidePath(MovieReader& reader, const AvimemoReadWideChar* path, const std::string& text,
                  MovieReading& out);

}  // namespace avimemo
