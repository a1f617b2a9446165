// Text for a terminal or a line-based file, control characters escaped.
#pragma once

#include <string>

namespace avimemo {

// A path as it is, for a terminal or a line-based file: only control
// characters (C0, DEL, C1) are written as escapes (\xNN, \uNNNN); bytes that
// are not UTF-8 become U+FFFD.  A backslash stays one: on Windows it is the
// path's own separator.
std::string PathText(const std::string& utf8Path);

// Text made safe for a terminal or a line-based file: backslash, control
// characters (C0, DEL, C1) and the bidirectional overrides are written as
// escapes (\\, \n, \t, \r, \xNN, \uNNNN); input must be valid UTF-8.
std::string Printable(const std::string& utf8);

}  // namespace avimemo
