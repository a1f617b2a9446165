#include "csv_cell.h"

#include "report_values.h"
#include "utf8.h"

namespace avimemo_cli {

std::string CsvCell(const std::string& utf8) {
  std::string value = Printable(RepairUtf8(utf8));
  bool quote = value.find_first_of(",\"") != std::string::npos ||
               (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!quote) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace avimemo_cli
