// A path argument of Python's: str, bytes or any os.PathLike, as the system
// takes it.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace avimemo_python {

struct PathArg {
  pybind11::object given;  // os.fspath(path): the str or bytes the caller gave
  std::string bytes;       // os.fsencode(path): what the system opens
};

// Throws pybind11::error_already_set: TypeError for what is no path,
// ValueError for one with a NUL byte in it (as the os functions do).
PathArg TakePath(pybind11::handle path);

}  // namespace avimemo_python
