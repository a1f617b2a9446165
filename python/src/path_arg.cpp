#include "path_arg.h"

#include <cstring>

namespace avimemo_python {

namespace py = pybind11;

PathArg TakePath(py::handle path) {
  PathArg out;
  out.given = py::reinterpret_steal<py::object>(PyOS_FSPath(path.ptr()));
  if (!out.given) throw py::error_already_set();
  py::object encoded;
  if (PyUnicode_Check(out.given.ptr())) {
    encoded = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(out.given.ptr()));
    if (!encoded) throw py::error_already_set();
  } else {
    encoded = out.given;
  }
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(encoded.ptr(), &data, &size) != 0) throw py::error_already_set();
  if (std::memchr(data, '\0', static_cast<size_t>(size)) != nullptr) {
    PyErr_SetString(PyExc_ValueError, "embedded null byte");
    throw py::error_already_set();
  }
  out.bytes.assign(data, static_cast<size_t>(size));
  return out;
}

}  // namespace avimemo_python
