// The path of a movie as an export received it: a narrow string (on
// Windows in the process's ANSI code page, elsewhere bytes as the system
// takes them) or a wide one (UTF-16), whichever the export takes.
#pragma once

#include <cstdint>

namespace avimemo {

#if defined(_WIN32)
using WideChar = wchar_t;  // what CreateFileW takes
#else
using WideChar = uint16_t;  // a UTF-16 code unit, converted to UTF-8 to open
#endif

struct MoviePath {
  MoviePath(const char* path) : narrow(path) {}  // NOLINT: every narrow caller
  explicit MoviePath(const WideChar* path) : wide(path) {}

  const char* narrow = nullptr;
  const WideChar* wide = nullptr;
};

}  // namespace avimemo
