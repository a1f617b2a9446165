// The positions of GeoJSON and GPX are judged by the figures they print.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/map_point.h"
#include "formats/report_format.h"

namespace avimemo_cli {
namespace {

MovieReading At(char latRef, const uint32_t (&lat)[6], char lonRef, const uint32_t (&lon)[6]) {
  MovieReading movie;
  movie.path = "dir/m.avi";
  movie.ok = movie.hasGps = true;
  movie.latitude.ref = latRef;
  movie.longitude.ref = lonRef;
  std::copy(lat, lat + 6, movie.latitude.rational);
  std::copy(lon, lon + 6, movie.longitude.rational);
  return movie;
}

std::string Text(const ReportFormat& format, const MovieReading& movie) {
  std::string out;
  EXPECT_TRUE(format.Movie(movie, out));
  return out;
}

TEST(MapPoint, TheFigureAsPrintedDecidesTheRangeAndGpxsMeridian) {
  const uint32_t kZero[6] = {0, 1, 0, 1, 0, 1};
  // 179° 59' 59.999999" E prints as 180: GPX wants -180 <= lon < 180.
  const uint32_t kAlmost180[6] = {179, 1, 59, 1, 59999999, 1000000};
  const MovieReading east = At('N', kZero, 'E', kAlmost180);
  EXPECT_NE(std::string::npos, Text(*MakeGpxFormat(), east).find("lon=\"-180\""));
  EXPECT_NE(std::string::npos, Text(*MakeGeoJsonFormat(), east).find("[180, 0]"));
  // A hair over 90° N prints as 90: within the latitude's range.
  const uint32_t kOver90[6] = {90, 1, 0, 1, 4, 277777778};
  MapPoint point;
  EXPECT_TRUE(MapPointOf(At('N', kOver90, 'E', kZero), point));
  EXPECT_EQ("90", point.latitudeText);
  // Letters of the other axis are no position.
  EXPECT_FALSE(MapPointOf(At('E', kZero, 'N', kZero), point));
}

}  // namespace
}  // namespace avimemo_cli
