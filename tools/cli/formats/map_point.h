// A movie as a point on a map: its position and the texts shown beside it,
// for the GeoJSON and GPX outputs.
#pragma once

#include <cstddef>
#include <string>

#include "text/date_text.h"
#include "reading/movie_reading.h"
#include "formats/report_format.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

struct MapText {
  bool present = false;
  std::string utf8;
};

struct MapPoint {
  double latitude = 0, longitude = 0;  // signed decimal degrees, as printed
  // The same figures as the JSON's GPSLatitude and GPSLongitude.
  std::string latitudeText, longitudeText;
  std::string sourceFile;  // the path, UTF-8
  bool hasWhen = false;
  LocalDateTime when;  // the shooting date, the camera's local time
  // Decoded as the JSON decodes them.
  MapText artist, userComment, memoText1, memoText2;
};

// False when the movie holds no position a map can show: no GPS, only one
// axis, a reference letter that is not the axis' own (N/S for the latitude,
// E/W for the longitude), a rational of denominator 0, or a value whose
// printed figure lies outside -90..90 (latitude) or -180..180 (longitude).
bool MapPointOf(const MovieReading& movie, MapPoint& point);

// What a map format has in common: a movie that could not be read gives
// nothing (its error goes to standard error as for every format), one
// without a position is left out and counted, the others are points.
class MapFormat : public ReportFormat {
 public:
  bool Movie(const MovieReading& movie, std::string& out) const final;
  std::string LeftOut(size_t count) const final;

 protected:
  virtual void Point(const MapPoint& point, std::string& out) const = 0;
};

}  // namespace avimemo_cli
