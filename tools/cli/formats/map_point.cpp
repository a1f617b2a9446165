#include "formats/map_point.h"

#include "reading/camera_text.h"
#include "platform/codec.h"
#include "formats/report_values.h"

namespace avimemo_cli {

namespace {

// The axis in signed degrees, when its letter is one of the two it may have
// and the value lies within limit.
bool Axis(const GpsAxis& axis, char positive, char negative, double limit, double& degrees,
          std::string& text) {
  if (axis.ref != positive && axis.ref != negative) return false;
  if (!DecimalDegrees(axis, degrees) || degrees < -limit || degrees > limit) return false;
  text = FormatDecimal(degrees);
  return true;
}

MapText Present(const std::string& utf8) { return MapText{true, utf8}; }

}  // namespace

bool MapPointOf(const MovieInfo& movie, MapPoint& point) {
  if (!movie.ok || !movie.hasGps) return false;
  if (!Axis(movie.latitude, 'N', 'S', 90, point.latitude, point.latitudeText) ||
      !Axis(movie.longitude, 'E', 'W', 180, point.longitude, point.longitudeText))
    return false;
  point.sourceFile = PathToUtf8(movie.path);
  point.hasWhen = ShootingDate(movie, point.when);
  if (movie.hasArtist) point.artist = Present(DecodeUntaggedText(movie.artist));
  if (movie.hasComment) point.userComment = Present(CommentText(movie).text);
  if (movie.hasMemo) {
    point.memoText1 = Present(DecodeCameraText(movie.memo.text1, movie.memo.charCode).text);
    point.memoText2 = Present(DecodeCameraText(movie.memo.text2, movie.memo.charCode).text);
  }
  return true;
}

std::string MapFormat::Movie(const MovieInfo& movie) {
  if (!movie.ok) return std::string();
  MapPoint point;
  if (!MapPointOf(movie, point)) {
    ++withoutPosition_;
    return std::string();
  }
  return Point(point);
}

std::string MapFormat::LeftOut() const {
  if (withoutPosition_ == 0) return std::string();
  return std::to_string(withoutPosition_) + (withoutPosition_ == 1 ? " movie" : " movies") +
         " without a position left out";
}

}  // namespace avimemo_cli
