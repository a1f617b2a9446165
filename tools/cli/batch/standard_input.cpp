#include "batch/standard_input.h"

#include <new>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "reading/stream_source.h"

namespace avimemo_cli {

namespace {

// A terminal, a console on Windows (where _isatty is true of NUL too).
bool InputIsTerminal() {
#if defined(_WIN32)
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
#else
  return isatty(0) != 0;
#endif
}

}  // namespace

const MovieReading& StandardInputMovie::Reading(MovieReader& reader) {
  if (read_) return reading_;
  read_ = true;
  if (terminal_) {
    reading_.path = kStandardInput;
    reading_.error = "is a terminal, not a movie";
    return reading_;
  }
  try {
    StreamSource source(stream_);
    reader.Read(source, kStandardInput, reading_);
  } catch (const std::bad_alloc&) {
    reading_ = MovieReading();
    reading_.path = kStandardInput;
    reading_.error = "out of memory";
  }
  return reading_;
}

StandardInputMovie& StandardInput() {
  static StandardInputMovie movie = [] {
#if defined(_WIN32)
    // Text mode would end the movie at its first Ctrl-Z byte and change its
    // line ends.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    // The walk passes over the frames a few KiB at a time: a buffer of its
    // own size makes that a system read for every 64 KiB.
    std::setvbuf(stdin, nullptr, _IOFBF, 64 * 1024);
    return StandardInputMovie(stdin, InputIsTerminal());
  }();
  return movie;
}

}  // namespace avimemo_cli
