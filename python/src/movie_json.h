// The one reading the package makes: a movie's object as the tool's --json
// writes it.  read(), read_many() and everything else of the package that
// reads a whole movie come through here, so that a new reading needs only
// this file's body changed.
#pragma once

#include <string>

namespace avimemo_python {

enum class Outcome {
  Read,        // json holds the movie's object (with "Warning" when damaged)
  CannotOpen,  // the path could not be opened: osError says why
  NotAMovie,   // opened (or no regular file at all), and no AVI movie
};

struct MovieJson {
  Outcome outcome = Outcome::Read;
  // The object on one line, always: a path that could not be read gives
  // {"SourceFile": ..., "Error": "no such file"} as the tool does.
  std::string json;
  std::string error;  // the tool's reason in words, empty when read
  int osError = 0;    // CannotOpen: the errno of the path
};

// path: the bytes the system names the file by (os.fsencode's).  Never
// throws for anything the file holds; std::bad_alloc when memory runs out.
// Safe on several threads at once.
MovieJson ReadMovieJson(const std::string& path);

}  // namespace avimemo_python
