// One cell of a --csv row.
#pragma once

#include <string>

namespace avimemo_cli {

// The value made Printable (so that a row is always one line; bytes that are
// not UTF-8 become U+FFFD), then quoted as RFC 4180 has it where it holds a
// comma or a quote, or begins or ends with a blank, which readers of CSV
// would otherwise trim.
std::string CsvCell(const std::string& utf8);

}  // namespace avimemo_cli
