// A movie's reading as Python sees it: the dict of its JSON object, or the
// exception read() raises.
#pragma once

#include <pybind11/pybind11.h>

#include "movie_json.h"

namespace avimemo_python {

// The object's dict, its "SourceFile" the path as the caller gave it (str
// or bytes).  Throws pybind11::error_already_set.
pybind11::object MovieDict(const MovieJson& reading, pybind11::handle given);

// read()'s exception for a reading that failed: the OSError of its errno
// (FileNotFoundError, PermissionError, IsADirectoryError, ...) or
// avimemo.NotAnAviError, the filename the path as given.
[[noreturn]] void RaiseFailure(const MovieJson& reading, pybind11::handle given);

// The class avimemo.NotAnAviError, once the module has been given it.
void SetNotAnAviError(pybind11::handle type);

}  // namespace avimemo_python
