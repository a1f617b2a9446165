/*
 * Turns an axis of three rationals into signed degrees, and degrees into text. FormatDms rounds
 * the decimal value once and splits the result; FormatDecimal prints a value in fixed notation and
 * trims it.
 */
#include "record/gps_position.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace avimemo {

namespace {

bool Part(const uint32_t* r, double& value) {
  if (r[1] == 0) {
    value = 0;
    return r[0] == 0;
  }
  value = static_cast<double>(r[0]) / static_cast<double>(r[1]);
  return true;
}

}  // namespace

bool IsEmpty(const GpsAxis& axis) {
  if (axis.ref != 0) return false;
  for (uint32_t v : axis.rational)
    if (v != 0) return false;
  return true;
}

bool DecimalDegrees(const GpsAxis& axis, Axis which, double& degrees) {
  const bool latitude = which == Axis::Latitude;
  double sign;
  if (axis.ref == (latitude ? 'N' : 'E'))
    sign = 1;
  else if (axis.ref == (latitude ? 'S' : 'W'))
    sign = -1;
  else
    return false;
  double d, m, s;
  if (!Part(axis.rational, d) || !Part(axis.rational + 2, m) || !Part(axis.rational + 4, s))
    return false;
  degrees = sign * (d + m / 60.0 + s / 3600.0);
  return true;
}

std::string FormatDms(const GpsAxis& axis, Axis which) {
  double value;
  if (!DecimalDegrees(axis, which, value)) return std::string();
  // A hundredth of a second is 1/360000 of a degree. Rounding before the split lets a carry run
  // through, so 59.999 seconds becomes the next minute, not 60.00. 12845670 hundredths split into
  // 35, 40 and 5670, printed as 56.70.
  const long long hundredths = std::llround(std::fabs(value) * 360000.0);
  const long long deg = hundredths / 360000;
  const long long min = (hundredths / 6000) % 60;
  const long long cs = hundredths % 6000;
  char buf[80];
  std::snprintf(buf, sizeof buf, "%lld\xC2\xB0 %lld' %lld.%02lld\" %c", deg, min, cs / 100,
                cs % 100, axis.ref);
  return buf;
}

std::string FormatDecimal(double degrees, int decimals) {
  // std::to_chars rounds as printf's %.*f does, exactly, and the same on
  // every platform; the largest double has 309 digits before the point.
  char buf[400];
  const std::to_chars_result r =
      std::to_chars(buf, buf + sizeof buf, degrees, std::chars_format::fixed, decimals);
  std::string s(buf, r.ec == std::errc() ? r.ptr : buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.000000001 rounds to -0.00000000 at 8 decimals and is trimmed
  // to -0.
  if (s == "-0") s = "0";
  return s;
}

}  // namespace avimemo
