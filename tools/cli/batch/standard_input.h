// The movie on standard input, the PATH "-": read once, from front to back,
// through the reading's bounded buffer (what the walk passes over is read
// and dropped, never held), in binary mode.  Standard input cannot be read
// twice, so its reading is kept from a first pass over the inputs (the
// CSV's count of its Field columns) to the batch's own.
#pragma once

#include <cstdio>

#include "reading/movie_reading.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

// Standard input among the PATHs, and the movie's SourceFile.  A file of
// that name is "./-".
constexpr char kStandardInput[] = "-";

class StandardInputMovie {
 public:
  // stream: where the movie comes from; terminal: it is a terminal, which
  // holds no movie and would wait for one to be typed.
  StandardInputMovie(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}

  // The reading, made at the first call with reader (one thread at a time:
  // the batch reads standard input as one of its inputs, once).  A movie
  // that memory ran out for is "out of memory", as it cannot be read again.
  const MovieReading& Reading(MovieReader& reader);

 private:
  std::FILE* stream_;
  bool terminal_;
  bool read_ = false;
  MovieReading reading_;
};

// The process's standard input, set to binary mode at the first call.
StandardInputMovie& StandardInput();

}  // namespace avimemo_cli
