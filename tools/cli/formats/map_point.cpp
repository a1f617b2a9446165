#include "formats/map_point.h"

#include <cstdlib>

#include "record/gps_position.h"
#include "record/movie_fields.h"
#include "record/movie_values.h"
#include "text/codec.h"

namespace avimemo_cli {

namespace {

// The axis in signed degrees as printed, when its letter is one of the two
// it may have and the value, as printed, lies within limit: a map reads the
// figure, not the rationals.
bool AxisPoint(const GpsAxis& axis, Axis which, double limit, double& degrees, std::string& text) {
  double exact;
  if (!DecimalDegrees(axis, which, exact)) return false;
  text = FormatDecimal(exact);
  degrees = std::strtod(text.c_str(), nullptr);
  return degrees >= -limit && degrees <= limit;
}

// The value of the field table's scalar or column of that name.
MapText TextOf(const MovieReading& movie, const char* name) {
  Scalar value = FieldValue(movie, name);
  return MapText{value.present(), std::move(value.text)};
}

}  // namespace

bool MapPointOf(const MovieReading& movie, MapPoint& point) {
  if (!movie.ok || !movie.hasGps) return false;
  if (!AxisPoint(movie.latitude, Axis::Latitude, 90, point.latitude, point.latitudeText) ||
      !AxisPoint(movie.longitude, Axis::Longitude, 180, point.longitude, point.longitudeText))
    return false;
  point.sourceFile = PathToUtf8(movie.path);
  point.hasWhen = ShootingDate(movie, point.when);
  point.artist = TextOf(movie, "Artist");
  point.userComment = TextOf(movie, "UserComment");
  point.memoText1 = TextOf(movie, "MemoText1");
  point.memoText2 = TextOf(movie, "MemoText2");
  return true;
}

bool MapFormat::Movie(const MovieReading& movie, std::string& out) const {
  if (!movie.ok) return true;
  MapPoint point;
  if (!MapPointOf(movie, point)) return false;
  Point(point, out);
  return true;
}

std::string MapFormat::LeftOut(size_t count) const {
  if (count == 0) return std::string();
  return std::to_string(count) + (count == 1 ? " movie" : " movies") +
         " without a position left out";
}

}  // namespace avimemo_cli
