#include "batch/movie_job.h"

#include <cstdlib>
#include <new>

#include "batch/standard_input.h"
#include "platform/file_handles.h"
#include "platform/long_path.h"
#include "reading/movie_reading.h"

namespace avimemo_cli {

namespace {

// Short enough to need no allocation: it is given when memory ran out.
const char kOutOfMemory[] = "out of memory";
const char kNoHandles[] = "too many open files";

// Whether memory is short now: a failed read may have failed for want of it.
bool OutOfMemory() {
  void* probe = std::malloc(1 << 20);
  std::free(probe);
  return probe == nullptr;
}

enum class Shortage { None, FileHandles, Memory };

// One try.  The shortage of handles is judged while the handles the read
// took are still held: a path deeper than one open holds its folder's
// handle beside the movie's.
void TryRead(const Input& input, MovieReader& reader, MovieReading& movie, Shortage& shortage) {
  shortage = Shortage::None;
  try {
    LongPathFile file(input.path);
    if (!file.error().empty()) {
      movie = MovieReading();
      movie.error = file.error();
      if (movie.error == kNoHandles) shortage = Shortage::FileHandles;
      return;
    }
    reader.Read(file.name(), movie);
    if (movie.ok) return;
    if (movie.error == kNoHandles || OutOfFileHandles())
      shortage = Shortage::FileHandles;
    else if (OutOfMemory())
      shortage = Shortage::Memory;
  } catch (const std::bad_alloc&) {
    movie = MovieReading();
    movie.error = kOutOfMemory;
    shortage = Shortage::Memory;
  }
}

}  // namespace

void ReadInput(const Input& input, MovieReader& reader, Readers& readers, MovieReading& movie) {
  if (!input.error.empty()) {
    movie = MovieReading();
    movie.error = input.error;
    return;
  }
  if (input.standardInput) {
    movie = StandardInput().Reading(reader);
    return;
  }
  for (;;) {
    Shortage shortage;
    TryRead(input, reader, movie, shortage);
    if (shortage == Shortage::None) {
      readers.DoneWaiting();
      return;
    }
    if (!readers.WaitForOthers()) {
      readers.DoneWaiting();
      try {
        movie = MovieReading();
      } catch (const std::bad_alloc&) {
      }
      movie.error = shortage == Shortage::FileHandles ? kNoHandles : kOutOfMemory;
      return;
    }
  }
}

void Summarize(const MovieReading& movie, const Input& input, Outcome& outcome) {
  outcome.folder = input.folder;
  outcome.list = input.list;
  outcome.read = movie.ok;
  outcome.warned = movie.ok && !movie.warning.empty();
  if (!movie.ok) {
    outcome.path = input.path;
    outcome.error = movie.error;
  }
}

void MovieJob::Make(Input& input, WorkerState& state, Readers& readers, Outcome& outcome,
                    std::string& text) {
  const size_t start = text.size();
  for (;;) {
    try {
      MovieReading& movie = state.Movie();
      ReadInput(input, state.Reader(), readers, movie);
      movie.path = input.path;
      Summarize(movie, input, outcome);
      if (!format_.Movie(movie, text)) outcome.leftOut = true;
      readers.DoneWaiting();
      return;
    } catch (const std::bad_alloc&) {
      // Its text could not be made: again once another reader has given
      // back what it held, else the movie gets its error alone.
      text.resize(start);
      outcome = Outcome();
      if (!readers.WaitForOthers()) break;
    }
  }
  readers.DoneWaiting();
  MovieReading unread;
  unread.path = input.path;
  unread.error = kOutOfMemory;
  Summarize(unread, input, outcome);
  format_.Movie(unread, text);
}

}  // namespace avimemo_cli
