// avimemo._native: the extension module behind the avimemo package.  The
// package's Python files give its names their types and documentation.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "avimemo.h"
#include "text/camera_text.h"
#include "exports.h"
#include "json_to_python.h"
#include "movie_batch.h"
#include "movie_json.h"
#include "movie_object.h"
#include "path_arg.h"
#include "tool_main.h"

namespace py = pybind11;
using namespace avimemo_python;

namespace {

py::object Read(py::handle path) {
  const PathArg p = TakePath(path);
  MovieJson reading;
  {
    py::gil_scoped_release nogil;
    // The reading uses only the C++ string of the path, so other Python threads can run meanwhile.
    // The path as given is a Python object and is touched only after the block has taken the GIL
    // back.
    reading = ReadMovieJson(p.bytes);
  }
  if (reading.outcome != Outcome::Read) RaiseFailure(reading, p.given);
  return MovieDict(reading, p.given);
}

// The JSON text of one movie, for a host that parses it itself.
py::tuple ReadJson(py::handle path) {
  const PathArg p = TakePath(path);
  MovieJson reading;
  {
    py::gil_scoped_release nogil;
    reading = ReadMovieJson(p.bytes);
  }
  // The JSON text is handed over in both cases; the flag tells whether the movie was read.
  return py::make_tuple(reading.outcome == Outcome::Read, py::bytes(reading.json));
}

// The parser of read()'s objects on any JSON text, for the tests to hold
// it to json.loads.
py::object ParseJson(const py::bytes& text) {
  char* data = nullptr;
  Py_ssize_t size = 0;
  PyBytes_AsStringAndSize(text.ptr(), &data, &size);
  // JsonToPython returns a new reference, so it is taken over without another increment. Its
  // nullptr comes with an exception set, which is thrown on as it is.
  py::object value = py::reinterpret_steal<py::object>(JsonToPython(data, static_cast<size_t>(size)));
  if (!value) throw py::error_already_set();
  return value;
}

std::string DecodeText(const py::bytes& data, int16_t charCode) {
  return avimemo::DecodeCameraText(data, charCode).text;
}

int RunTool(const std::vector<py::object>& args) {
  // The program's name takes the place of argv[0], so the caller passes only the arguments after
  // it.
  std::vector<std::string> held{"avimemo"};
  for (const py::object& arg : args) held.push_back(TakePath(arg).bytes);
  // The GIL is let go only after the loop above, which works on Python objects; from here on only
  // C++ strings are used.
  py::gil_scoped_release nogil;
  std::vector<char*> argv;
  // Pointers are taken once held is complete, because a growing vector would move its strings.
  for (std::string& a : held) argv.push_back(&a[0]);
  // The closing null is not counted in argc: two arguments give an argc of 3 and four pointers.
  argv.push_back(nullptr);
  return AvimemoToolMain(static_cast<int>(held.size()), argv.data());
}

}  // namespace

PYBIND11_MODULE(_native, m) {
  m.doc() = "The avimemo library, linked in; see the avimemo package.";
  m.attr("library_version") = AVIMEMO_VERSION_STRING;
  // This import runs while the module is being loaded, so avimemo.errors must be importable before
  // _native is complete, and a failure there makes the loading fail.
  SetNotAnAviError(py::module_::import("avimemo.errors").attr("NotAnAviError"));

  m.def("read", &Read, py::arg("path"), "One movie's object; raises for a path not read.");
  m.def("read_json", &ReadJson, py::arg("path"),
        "(read, the object as JSON text on one line), never raising for the file.");
  // The object is its own iterator, so a second loop over it goes on where the first one stopped.
  py::class_<MovieBatch>(m, "MovieBatch", "The iterator of read_many().")
      .def(py::init<py::object, unsigned>(), py::arg("paths"), py::arg("jobs"))
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", &MovieBatch::Next);
  m.def("parse_json", &ParseJson, py::arg("text"), "A JSON text as read() parses its objects.");
  m.def("decode_text", &DecodeText, py::arg("data"), py::arg("char_code"),
        "A text's bytes decoded by its character code, as the tool decodes them.");
  m.def("run_tool", &RunTool, py::arg("args"),
        "Runs the avimemo tool's command line in this process; its exit status.");
  AddExports(m);
}
