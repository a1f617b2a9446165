// --csv: a header row, then one row per input with the scalar values.
#include <iterator>

#include "codec.h"
#include "csv_cell.h"
#include "report_format.h"
#include "report_values.h"

namespace avimemo_cli {

namespace {

// A column: its name in the header row and its value for a movie.  A movie
// that could not be read has only the values of the columns shownUnread (its
// path and why); its other cells are empty.
struct Column {
  const char* name;
  std::string (*value)(const MovieInfo& movie);
  bool shownUnread;
};

// Empty when ShootingDate finds no date; the date text itself, where the movie has one, still has
// its own column, DateTimeText.
std::string DateTimeOriginal(const MovieInfo& movie) {
  LocalDateTime when;
  return ShootingDate(movie, when) ? FormatIso8601(when) : std::string();
}

std::string Untagged(bool has, const std::string& bytes) {
  return has ? DecodeUntaggedText(bytes) : std::string();
}

// degrees is unset until DecimalDegrees succeeds, so the tests must come before FormatDecimal
// reads it. Without GPS data the axis is not looked at.
std::string Degrees(const MovieInfo& movie, const GpsAxis& axis) {
  double degrees;
  return movie.hasGps && DecimalDegrees(axis, degrees) ? FormatDecimal(degrees) : std::string();
}

std::string Comment(const MovieInfo& movie) {
  return movie.hasComment ? CommentText(movie).text : std::string();
}

// Both memo texts are decoded by the one character code the memo carries, which Movie uses for the
// barcode fields as well.
std::string MemoText(const MovieInfo& movie, const std::string& bytes) {
  return movie.hasMemo ? DecodeCameraText(bytes, movie.memo.charCode).text : std::string();
}

const Column kColumns[] = {
    {"SourceFile", [](const MovieInfo& m) { return PathToUtf8(m.path); }, true},
    {"DateTimeOriginal", DateTimeOriginal, false},
    {"DateTimeText", [](const MovieInfo& m) { return Untagged(m.hasDate, m.dateText); }, false},
    {"Artist", [](const MovieInfo& m) { return Untagged(m.hasArtist, m.artist); }, false},
    {"GPSLatitude", [](const MovieInfo& m) { return Degrees(m, m.latitude); }, false},
    {"GPSLongitude", [](const MovieInfo& m) { return Degrees(m, m.longitude); }, false},
    {"UserComment", Comment, false},
    {"MemoText1", [](const MovieInfo& m) { return MemoText(m, m.memo.text1); }, false},
    {"MemoText2", [](const MovieInfo& m) { return MemoText(m, m.memo.text2); }, false},
    {"Error", [](const MovieInfo& m) { return m.ok ? std::string() : m.error; }, true},
};

// One line: cell(column) for each column, in order, joined by commas.
template <typename CellOf>
std::string Row(CellOf cell) {
  std::string row;
  for (size_t k = 0; k < std::size(kColumns); ++k) row += (k ? "," : "") + cell(kColumns[k]);
  return row + "\n";
}

class CsvFormat : public ReportFormat {
 public:
  std::string Begin() override {
    return Row([](const Column& c) { return std::string(c.name); });
  }

  std::string Movie(const MovieInfo& movie) override {
    return Row([&](const Column& c) {
      return movie.ok || c.shownUnread ? CsvCell(c.value(movie)) : std::string();
    });
  }
};

}  // namespace

std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatOptions&) {
  return std::make_unique<CsvFormat>();
}

}  // namespace avimemo_cli
