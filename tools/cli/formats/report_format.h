// The output formats: the readable report, JSON, CSV, and the positions on
// a map as GeoJSON or GPX.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "reading/movie_info.h"

namespace avimemo_cli {

struct FormatOptions {
  bool raw = false;         // --raw: the texts' bytes in hex as well
  bool manyInputs = false;  // the report names each movie before its lines
  bool bom = false;         // --bom: CSV begins with a UTF-8 byte-order mark
  // CSV: the Field1..FieldN columns, N the most barcode fields of any movie
  // of the batch (MostBarcodeFields).
  size_t fieldColumns = 0;
};

// Each call returns the text to write to standard output, in input order.
class ReportFormat {
 public:
  virtual ~ReportFormat() = default;
  virtual std::string Begin() { return std::string(); }
  virtual std::string Movie(const MovieInfo& movie) = 0;
  virtual std::string End() { return std::string(); }
  // After End: the movies read but left out of the output, in words for a
  // note on standard error; empty when none was.
  virtual std::string LeftOut() const { return std::string(); }
};

std::unique_ptr<ReportFormat> MakeTextFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeJsonFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeJsonLinesFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeGeoJsonFormat();
std::unique_ptr<ReportFormat> MakeGpxFormat();

}  // namespace avimemo_cli
