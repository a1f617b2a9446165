// One cell of a --csv row.
#pragma once

#include <string>

namespace avimemo_cli {

// The value as it is, quoted as RFC 4180 has it where it holds a comma, a
// quote or a line break, or begins or ends with a blank, which readers of
// CSV would otherwise trim.  Bytes that are not UTF-8 and the C0 control
// characters but tab, line feed and carriage return (NUL among them, which
// readers of CSV stop at or refuse) become U+FFFD; nothing else is changed.
std::string CsvCell(const std::string& utf8);

}  // namespace avimemo_cli
