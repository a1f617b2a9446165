// The C ABI of the reading: a movie's `avimemo --jsonl` line, written into
// the caller's buffer.  A call reads with a reader of the pool
// (reader_pool.h), which no other call uses at the same time; what a call
// reads and writes is its own.
#include "abi/avimemo_read.h"

#include <cstring>
#include <new>
#include <string>

#include "abi/reader_pool.h"
#include "abi/wide_path_reading.h"
#include "reading/movie_reading.h"
#include "record/movie_json.h"
#include "text/codec.h"
#include "text/json_writer.h"

namespace avimemo {

namespace {

// The movie's line, with its line feed, as the tool writes it.
std::string JsonLine(const MovieReading& movie, const std::string& sourceFile) {
  std::string line;
  JsonWriter json(line, /*pretty=*/false);
  WriteMovieJson(movie, sourceFile, /*raw=*/false, json);
  line += '\n';
  return line;
}

// The line and its NUL into buffer when they fit; the bytes they need.
size_t Deliver(const std::string& line, char* buffer, size_t capacity) {
  const size_t needed = line.size() + 1;
  if (buffer != nullptr && needed <= capacity) std::memcpy(buffer, line.c_str(), needed);
  return needed;
}

// read(reader, movie, sourceFile) reads the movie.  Nothing but 0 leaves
// for memory that could not be had; no exception crosses into C.
template <typename Read>
size_t ReadJson(Read read, char* buffer, size_t capacity) noexcept {
  try {
    MovieReading movie;
    std::string sourceFile;
    {
      PooledReader reader;
      read(*reader, movie, sourceFile);
    }
    return Deliver(JsonLine(movie, sourceFile), buffer, capacity);
  } catch (...) {
    // std::bad_alloc, the one exception the reading and the record throw.
    return 0;
  }
}

}  // namespace

}  // namespace avimemo

extern "C" size_t AVIMEMO_READ_CALL AvimemoReadJson(const char* path, char* buffer,
                                                    size_t capacity) {
  using namespace avimemo;
  return ReadJson(
      [path](MovieReader& reader, MovieReading& movie, std::string& sourceFile) {
        const std::string name = path != nullptr ? path : "";
        reader.Read(name, movie);
        sourceFile = PathToUtf8(name);
      },
      buffer, capacity);
}

extern "C" size_t AVIMEMO_READ_CALL AvimemoReadJsonW(const AvimemoReadWideChar* path,
                                                     char* buffer, size_t capacity) {
  using namespace avimemo;
  return ReadJson(
      [path](MovieReader& reader, MovieReading& movie, std::string& sourceFile) {
        sourceFile = WidePathText(path);
        ReadWidePath(reader, path, sourceFile, movie);
      },
      buffer, capacity);
}
