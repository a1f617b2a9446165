/*
 * Turns a text into one CSV cell, replacing most control characters below 0x20 and quoting the
 * result where needed.
 */
#include "csv_cell.h"

#include "utf8.h"

namespace avimemo_cli {

std::string CsvCell(const std::string& utf8) {
  std::string value;
  value.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = NextCodePoint(utf8, pos);
    if (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r') cp = kReplacementChar;
    AppendCodePoint(value, cp);
  }
  bool quote = value.find_first_of(",\"\r\n") != std::string::npos ||
               (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value) {
    // A quote inside a quoted cell is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace avimemo_cli
