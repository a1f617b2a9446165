// A path as Windows opens it, in UTF-16: UTF-8, as folder walks give it;
// bytes that are no UTF-8 (a list written elsewhere) in the ANSI code page,
// so every path names something.  Windows only: elsewhere the system takes
// the path's bytes.
#pragma once

#include <string>

#include "core/movie_path.h"

#if defined(_WIN32)

namespace avimemo {

std::basic_string<WideChar> WidePath(const std::string& utf8);

}  // namespace avimemo

#endif
