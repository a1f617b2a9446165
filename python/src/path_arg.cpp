#include "path_arg.h"

#include <cstring>
#include <string>

namespace avimemo_python {

namespace py = pybind11;

namespace {

// Whether os.fsencode is UTF-8 with surrogateescape, as it is on Linux in a
// UTF-8 or the C locale: then a str's own UTF-8 is its encoding, where it
// has one (a str of undecodable bytes has lone surrogates, and none).
bool FsEncodingIsUtf8() {
  static const bool utf8 = [] {
    py::module_ sys = py::module_::import("sys");
    return sys.attr("getfilesystemencoding")().cast<std::string>() == "utf-8" &&
           sys.attr("getfilesystemencodeerrors")().cast<std::string>() == "surrogateescape";
  }();
  return utf8;
}

void Take(PathArg& out, const char* data, Py_ssize_t size) {
  if (std::memchr(data, '\0', static_cast<size_t>(size)) != nullptr) {
    PyErr_SetString(PyExc_ValueError, "embedded null byte");
    throw py::error_already_set();
  }
  out.bytes.assign(data, static_cast<size_t>(size));
}

}  // namespace

PathArg TakePath(py::handle path) {
  PathArg out;
  out.given = py::reinterpret_steal<py::object>(PyOS_FSPath(path.ptr()));
  if (!out.given) throw py::error_already_set();
  PyObject* given = out.given.ptr();
  if (PyUnicode_Check(given) && FsEncodingIsUtf8()) {
    Py_ssize_t size = 0;
    if (const char* data = PyUnicode_AsUTF8AndSize(given, &size)) {
      Take(out, data, size);
      return out;
    }
    PyErr_Clear();  // lone surrogates: os.fsencode's own way below
  }
  py::object encoded = out.given;
  if (PyUnicode_Check(given)) {
    encoded = py::reinterpret_steal<py::object>(PyUnicode_EncodeFSDefault(given));
    if (!encoded) throw py::error_already_set();
  }
  char* data = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(encoded.ptr(), &data, &size) != 0) throw py::error_already_set();
  Take(out, data, size);
  return out;
}

}  // namespace avimemo_python
