// --csv: a header row, then one row per input: the fields' values (each
// scalar of the field table that is a column, and the columns of the
// fields of several values), the barcode fields one cell each, with --raw
// the hex columns and the fields' bytes, what went wrong, and then the
// columns added since, which stand after the others so that those keep
// their places.
#include <vector>

#include "record/movie_fields.h"
#include "record/movie_values.h"
#include "formats/report_format.h"
#include "text/codec.h"
#include "formats/csv_cell.h"
#include "text/utf8.h"

namespace avimemo_cli {

namespace {

// A column of the row: a field's scalar, or one of a field's columns.
struct Cell {
  const char* name;
  const MovieField* field;  // its scalar, when column is null
  const Column* column;
  Scalar value(const MovieReading& movie) const {
    return column ? column->value(movie) : field->scalar(movie);
  }
};

// The table's columns at that place, those of --raw (hex) or the others, in
// table order.
std::vector<Cell> Cells(bool hex, Csv at) {
  std::vector<Cell> cells;
  size_t count = 0;
  const MovieField* fields = MovieFields(count);
  for (size_t k = 0; k < count; ++k) {
    const MovieField& f = fields[k];
    if (f.scalar && f.csv == at && f.raw == hex) cells.push_back(Cell{f.name, &f, nullptr});
    for (size_t c = 0; c < f.columnCount; ++c)
      if (f.columns[c].raw == hex && f.columns[c].at == at)
        cells.push_back(Cell{f.columns[c].name, &f, &f.columns[c]});
  }
  return cells;
}

void Append(std::string& row, const std::string& value, bool first = false) {
  if (!first) row += ',';
  row += CsvCell(value);
}

class CsvFormat : public ReportFormat {
 public:
  explicit CsvFormat(const FormatOptions& options)
      : options_(options),
        values_(Cells(false, Csv::kValues)),
        hex_(Cells(true, Csv::kValues)),
        end_(Cells(false, Csv::kEnd)) {}

  std::string Begin() const override {
    std::string row = options_.bom ? "\xEF\xBB\xBF" : "";
    Append(row, "SourceFile", true);
    for (const Cell& c : values_) Append(row, c.name);
    Numbered(row, "");
    if (options_.raw) {
      for (const Cell& c : hex_) Append(row, c.name);
      Numbered(row, "Hex");
    }
    Append(row, "Warning");
    Append(row, "Error");
    for (const Cell& c : end_) Append(row, c.name);
    return row + "\n";
  }

  bool Movie(const MovieReading& movie, std::string& row) const override {
    Append(row, PathToUtf8(movie.path), true);
    const size_t columns = values_.size() + options_.fieldColumns +
                           (options_.raw ? hex_.size() + options_.fieldColumns : 0);
    if (!movie.ok) {
      row.append(columns + 1, ',');  // and the empty warning
      Append(row, movie.error);
      row.append(end_.size(), ',');
      row += '\n';
      return true;
    }
    for (const Cell& c : values_) Append(row, c.value(movie).text);
    std::vector<std::string> fields = movie.hasMemo ? ChainFields(movie.memo)
                                                    : std::vector<std::string>();
    std::string warning = movie.warning;
    if (fields.size() > options_.fieldColumns) {
      // Only when the movie changed after the fields were counted.
      warning += (warning.empty() ? "" : "; ") + std::to_string(fields.size()) +
                 " barcode fields, more than the " + std::to_string(options_.fieldColumns) +
                 " Field columns: the file changed while it was read?";
      fields.resize(options_.fieldColumns);
    }
    for (size_t k = 0; k < options_.fieldColumns; ++k)
      Append(row, k < fields.size() ? FieldText(fields[k], movie.memo.charCode) : "");
    if (options_.raw) {
      for (const Cell& c : hex_) Append(row, c.value(movie).text);
      for (size_t k = 0; k < options_.fieldColumns; ++k)
        Append(row, k < fields.size() ? HexBytes(fields[k]) : "");
    }
    Append(row, warning);
    row += ',';  // no error
    for (const Cell& c : end_) Append(row, c.value(movie).text);
    row += '\n';
    return true;
  }

 private:
  void Numbered(std::string& row, const char* suffix) const {
    for (size_t k = 1; k <= options_.fieldColumns; ++k)
      Append(row, "Field" + std::to_string(k) + suffix);
  }

  FormatOptions options_;
  std::vector<Cell> values_, hex_, end_;
};

}  // namespace

std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatOptions& options) {
  return std::make_unique<CsvFormat>(options);
}

}  // namespace avimemo_cli
