// The fields of a movie, listed once: each with its JSON key, what the CSV
// makes of it and the report's lines for it.  JSON, JSON lines, CSV, the
// report, GeoJSON and GPX all take their values from this table.
#pragma once

#include <cstddef>
#include <string>

#include "reading/movie_reading.h"
#include "text/json_writer.h"

namespace avimemo {

// One value as the formats show it: none (JSON null, an empty CSV cell), a
// string, or a JSON literal (a number, true or false) as written.
struct Scalar {
  enum class Kind { Null, String, Literal };
  Kind kind = Kind::Null;
  std::string text;

  static Scalar None() { return Scalar(); }
  static Scalar String(std::string utf8) { return Scalar{Kind::String, std::move(utf8)}; }
  static Scalar Literal(std::string text) { return Scalar{Kind::Literal, std::move(text)}; }
  static Scalar Number(long long value) { return Literal(std::to_string(value)); }
  bool present() const { return kind != Kind::Null; }
};

void WriteScalar(const Scalar& value, JsonWriter& json);

// The report's "Name : value" lines of one movie.
class ReportLines {
 public:
  ReportLines(std::string& out, bool raw) : out_(out), raw_(raw) {}
  void Line(const std::string& name, const std::string& value);
  // With --raw only: the bytes in hex.
  void Raw(const std::string& name, const std::string& bytes);
  bool raw() const { return raw_; }

 private:
  std::string& out_;
  bool raw_;
};

// The camera's metadata, or the movie's own facts (its headers and INFO
// list): the report says "Camera Metadata : none" where no line of the
// first kind was written.
enum class Section { Camera, Facts };

// Where a value stands in the CSV: not there, among the values before the
// Field columns, or after Error, where the columns added since the CSV's
// first ones go, so that every column before keeps its place for scripts
// that read the columns by their position.
enum class Csv { kNone, kValues, kEnd };

// A CSV column that a field of several values gives (the memo's texts, the
// INFO tags by their names, the count of audio streams).
struct Column {
  const char* name;
  bool raw;  // --raw only: among the hex columns after the barcode fields
  Scalar (*value)(const MovieReading& movie);
  Csv at;    // kValues or kEnd
};

struct MovieField {
  const char* name;  // its JSON key; of a scalar also its CSV column
  Section section;
  bool raw;  // --raw only (the bytes of a text in hex)
  // A scalar's value, or nullptr for a field of several values, which
  // writes its JSON value itself.
  Scalar (*scalar)(const MovieReading& movie);
  void (*json)(const MovieReading& movie, bool raw, JsonWriter& out);
  // A scalar's own CSV column; the columns of a field of several values.
  Csv csv;
  const Column* columns;
  size_t columnCount;
  // Its report lines; nullptr: the report shows the value under another
  // field's line, or not at all.
  void (*report)(const MovieReading& movie, ReportLines& out);
};

// The fields of a movie that was read, in their JSON order.
const MovieField* MovieFields(size_t& count);

// The value of the scalar or CSV column of that name; none when no field
// has one of that name.
Scalar FieldValue(const MovieReading& movie, const char* name);

}  // namespace avimemo
