// Over the library's one reading of a movie, as `avimemo --jsonl PATH` reads
// it, and its object written as the tool writes it.
#include "movie_json.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/long_path.h"
#include "reading/failure_words.h"
#include "reading/movie_reading.h"
#include "record/movie_json.h"
#include "text/codec.h"

namespace avimemo_python {

namespace {

using avimemo::MovieReading;

// The errno that the reading's words stand for, where the path cannot be
// looked at again.
int ErrnoOfWords(const std::string& words) {
  if (words == "no such file") return ENOENT;
  if (words == "permission denied") return EACCES;
  if (words == "is a folder") return EISDIR;
  if (words == "too many open files") return EMFILE;
  return EIO;
}

// The reading gives its reasons in words only: the path is looked at again
// for the errno that Python's OSError wants (ENOENT or ENOTDIR, EACCES or
// EPERM, ELOOP, ...).  A path too long for one call (which the reading
// opens folder by folder) and one that opens now and could not then (short
// of file handles, or a race) keep what the words say.
int OpenError(const std::string& path, const std::string& words) {
  if (path.size() >= PATH_MAX) return ErrnoOfWords(words);
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  ::close(fd);
  return ErrnoOfWords(words);
}

// Whether a reading that failed failed on what the path holds: a file that
// is no AVI movie, or one that is no regular file (a pipe, a device, ...),
// which the library does not open.
bool NotAMovie(const std::string& words) {
  using avimemo::PathKind;
  if (words.compare(0, 16, "not an AVI movie") == 0) return true;
  for (PathKind kind : {PathKind::kPipe, PathKind::kDevice, PathKind::kSocket, PathKind::kOther})
    if (words == avimemo::NotAFile(kind)) return true;
  return false;
}

}  // namespace

MovieJson ReadMovieJson(const std::string& path) {
  // The reader's buffers, kept from one movie to the next on each thread
  // (made at its first reading, freed when the thread ends).
  thread_local avimemo::MovieReader reader;

  MovieReading movie;
  const avimemo_cli::LongPathFile file(path);
  if (!file.error().empty())
    movie.error = file.error();
  else
    reader.Read(file.name(), movie);
  movie.path = path;

  MovieJson out;
  {
    avimemo::JsonWriter json(out.json, /*pretty=*/false);
    avimemo::WriteMovieJson(movie, avimemo::PathToUtf8(movie.path), /*raw=*/false, json);
  }
  if (movie.ok) return out;
  out.error = movie.error;
  if (NotAMovie(movie.error)) {
    out.outcome = Outcome::NotAMovie;
  } else {
    out.outcome = Outcome::CannotOpen;
    out.osError = OpenError(path, movie.error);
  }
  return out;
}

}  // namespace avimemo_python
