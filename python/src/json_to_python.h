// A JSON text as the Python value json.loads makes of it, built without
// the detour through a str: the package's objects come as JSON text from
// the reading, and this is most of the cost of read() after the reading.
#pragma once

#include <Python.h>

#include <cstddef>

namespace avimemo_python {

// A new reference to the value of the JSON text p[0..n), or nullptr with a
// Python exception set (ValueError for a text that is no JSON).  The GIL
// must be held.  Objects keep the order of their members; numbers with a
// fraction or an exponent are floats (the float() of their text), other
// numbers ints; strings may carry lone surrogates in \u escapes, as with
// json.loads.
PyObject* JsonToPython(const char* p, size_t n);

}  // namespace avimemo_python
