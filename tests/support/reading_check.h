// The reading of a movie held to the exports, value for value: every export
// that takes a path is called on the movie, its host variables filled with
// two patterns in turn, and what it returns and writes is compared with what
// the reading says that export gives.
#pragma once

#include <string>

#include "reading/movie_reading.h"

namespace avimemo_test {

// path: what the exports open (the movie the reading read, or, in a test
// build, any name while a walk-file hook hands them its bytes).  Returns a
// description of every difference, one a line; empty when there is none.
// The chains are compared from each of the first maxFirstItems items and the
// one after the last the memo holds.
std::string CompareWithExports(const char* path, const avimemo::MovieReading& reading,
                               unsigned maxFirstItems = 8);

}  // namespace avimemo_test
