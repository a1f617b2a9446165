// A GPS position as the export returns it (GpsAxis: a reference letter and
// three rationals per axis) in degrees, as the formats print it.
#pragma once

#include <string>

#include "reading/movie_reading.h"

namespace avimemo {

bool IsEmpty(const GpsAxis& axis);

enum class Axis { Latitude, Longitude };

// Signed decimal degrees: negative to the south and west.  False when the
// reference letter is not one of its axis' own (N or S for the latitude, E
// or W for the longitude) or a rational has a denominator of 0 (0/0 counts
// as 0, as writers put it for a missing part).
bool DecimalDegrees(const GpsAxis& axis, Axis which, double& degrees);

// 35° 40' 56.70" N (from the decimal value, so minutes and seconds are
// normalised); empty when DecimalDegrees fails.
std::string FormatDms(const GpsAxis& axis, Axis which);

// The decimal value as a JSON number: at most 8 decimals (or as many as
// given), no trailing zeros.
std::string FormatDecimal(double degrees, int decimals = 8);

}  // namespace avimemo
