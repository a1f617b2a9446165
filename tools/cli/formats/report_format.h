// The output formats: the readable report, JSON, CSV, and the positions on
// a map as GeoJSON or GPX.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "reading/movie_reading.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

struct FormatOptions {
  bool raw = false;         // --raw: the texts' bytes in hex as well
  bool manyInputs = false;  // the report names each movie before its lines
  bool bom = false;         // --bom: CSV begins with a UTF-8 byte-order mark
  // CSV: the Field1..FieldN columns, N the most barcode fields of any movie
  // of the batch (BarcodeFieldCount).
  size_t fieldColumns = 0;
};

// The text of a batch: Begin, then each movie's text in input order, each
// that is not empty after Lead, then End.  Movie changes nothing of the
// format, so that the movies of a batch may be put into words on several
// threads at once.
class ReportFormat {
 public:
  virtual ~ReportFormat() = default;
  virtual std::string Begin() const { return std::string(); }
  // Appends the movie's text to out.  Returns false when the movie, read,
  // is left out of this format (a map's movie without a position).
  virtual bool Movie(const MovieReading& movie, std::string& out) const = 0;
  // What goes before the first movie's text, or before any later one's.
  virtual const char* Lead(bool first) const {
    (void)first;
    return "";
  }
  // anyMovie: some movie's text was written.
  virtual std::string End(bool anyMovie) const {
    (void)anyMovie;
    return std::string();
  }
  // The movies read but left out, in words for a note on standard error;
  // empty when none was.
  virtual std::string LeftOut(size_t count) const {
    (void)count;
    return std::string();
  }
};

std::unique_ptr<ReportFormat> MakeTextFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeJsonFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeJsonLinesFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeCsvFormat(const FormatOptions& options);
std::unique_ptr<ReportFormat> MakeGeoJsonFormat();
std::unique_ptr<ReportFormat> MakeGpxFormat();

}  // namespace avimemo_cli
