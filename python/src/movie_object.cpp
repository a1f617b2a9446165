#include "movie_object.h"

#include <cerrno>

#include "json_to_python.h"

namespace avimemo_python {

namespace py = pybind11;

namespace {

PyObject* notAnAviError = nullptr;  // a strong reference, kept for the interpreter's life

}  // namespace

void SetNotAnAviError(py::handle type) {
  Py_XDECREF(notAnAviError);
  notAnAviError = type.inc_ref().ptr();
}

py::object MovieDict(const MovieJson& reading, py::handle given) {
  py::object dict = py::reinterpret_steal<py::object>(
      JsonToPython(reading.json.data(), reading.json.size()));
  if (!dict) throw py::error_already_set();
  // The member is there already: setting it keeps it first.
  static PyObject* const key = PyUnicode_InternFromString("SourceFile");  // kept for good
  if (key == nullptr || PyDict_SetItem(dict.ptr(), key, given.ptr()) != 0)
    throw py::error_already_set();
  return dict;
}

void RaiseFailure(const MovieJson& reading, py::handle given) {
  if (reading.outcome == Outcome::NotAMovie && notAnAviError != nullptr) {
    PyObject* error = PyObject_CallFunction(notAnAviError, "sO", reading.error.c_str(), given.ptr());
    if (error != nullptr) {
      PyErr_SetObject(notAnAviError, error);
      Py_DECREF(error);
    }
    throw py::error_already_set();
  }
  // OSError(errno, strerror, filename) becomes the subclass of the errno.
  errno = reading.osError != 0 ? reading.osError : EIO;
  PyErr_SetFromErrnoWithFilenameObject(PyExc_OSError, given.ptr());
  throw py::error_already_set();
}

}  // namespace avimemo_python
