// The library's exports, called as a C host calls them (linked in, without
// the GIL), their results as plain Python values: avimemo/exports.py gives
// them their types.
#pragma once

#include <pybind11/pybind11.h>

namespace avimemo_python {

void AddExports(pybind11::module_& m);

}  // namespace avimemo_python
