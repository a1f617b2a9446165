/*
 * Makes a cell in two steps: characters are replaced first, and the resulting value then decides
 * whether it needs quotes.
 */
#include "formats/csv_cell.h"

#include "text/utf8.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

std::string CsvCell(const std::string& utf8) {
  const std::string value = MapCodePoints(utf8, [](uint32_t cp, std::string& out) {
    const bool control = cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r';
    AppendCodePoint(out, control ? kReplacementChar : cp);
  });
  bool quote = value.find_first_of(",\"\r\n") != std::string::npos ||
               (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value) {
    // A quote within a quoted cell is doubled, so a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace avimemo_cli
