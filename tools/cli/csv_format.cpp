// --csv: a header row, then one row per input with the scalar values.
#include "codec.h"
#include "csv_cell.h"
#include "report_format.h"
#include "report_values.h"

namespace avimemo_cli {

namespace {

const char* const kColumns[] = {"SourceFile", "DateTimeOriginal", "DateTimeText", "Artist",
                                "GPSLatitude", "GPSLongitude",   "UserComment",  "MemoText1",
                                "MemoText2",  "Error"};

std::string Degrees(const MovieInfo& movie, const GpsAxis& axis) {
  double degrees;
  return movie.hasGps && DecimalDegrees(axis, degrees) ? FormatDecimal(degrees) : std::string();
}

class CsvFormat : public ReportFormat {
 public:
  std::string Begin() override {
    std::string row;
    for (const char* c : kColumns) row += (row.empty() ? "" : ",") + std::string(c);
    return row + "\n";
  }

  std::string Movie(const MovieInfo& movie) override {
    std::string cells[10];
    cells[0] = PathToUtf8(movie.path);
    if (!movie.ok) {
      cells[9] = movie.error;
    } else {
      LocalDateTime when;
      if (ShootingDate(movie, when)) cells[1] = FormatIso8601(when);
      if (movie.hasDate) cells[2] = DecodeUntaggedText(movie.dateText);
      if (movie.hasArtist) cells[3] = DecodeUntaggedText(movie.artist);
      cells[4] = Degrees(movie, movie.latitude);
      cells[5] = Degrees(movie, movie.longitude);
      if (movie.hasComment) cells[6] = CommentText(movie).text;
      if (movie.hasMemo) {
        cells[7] = DecodeCameraText(movie.memo.text1, movie.memo.charCode).text;
        cells[8] = DecodeCameraText(movie.memo.text2, movie.memo.charCode).text;
      }
    }
    std::string row;
    for (int k = 0; k < 10; ++k) row += (k ? "," : "") + CsvCell(cells[k]);
    return row + "\n";
  }
};

}  // namespace

std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatOptions&) {
  return std::make_unique<CsvFormat>();
}

}  // namespace avimemo_cli
