// A path of the tool's as the platform opens it.  The tool keeps paths as
// UTF-8 (POSIX: the bytes the system gave); on Windows the library is
// handed them as UTF-16, through its wide exports and its wide open, so
// that names outside the ANSI code page open too.
#pragma once

#include <string>

#include "core/movie_path.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

class NativePath {
 public:
  explicit NativePath(const std::string& path);

  // For the walks: the narrow path on POSIX, the wide one on Windows.
  avimemo::MoviePath Movie() const;

#if defined(_WIN32)
  const wchar_t* Wide() const { return wide_.c_str(); }
#else
  const char* Narrow() const { return narrow_.c_str(); }
#endif

 private:
#if defined(_WIN32)
  std::wstring wide_;
#else
  std::string narrow_;
#endif
};

}  // namespace avimemo_cli
