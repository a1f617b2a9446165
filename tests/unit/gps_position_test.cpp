// Decimal degrees as the JSON and CSV outputs write them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "record/gps_position.h"

namespace avimemo {
namespace {

TEST(FormatDecimal, RoundsToEightDecimalsAndDropsTrailingZerosButNoSignOfZero) {
  struct Case {
    double degrees;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {-0.000000004, "0"},  // rounds to zero from below
      {0.000000004, "0"},
      {0.00000001, "0.00000001"},
      {-0.00000001, "-0.00000001"},
      {-0.5, "-0.5"},
      {0.1, "0.1"},
      {12.34, "12.34"},
      {35.658666666667, "35.65866667"},
      {-139.745416666667, "-139.74541667"},
      {1.999999999, "2"},  // rounding carries into the whole degrees
      {-89.999999996, "-90"},
      {10.0, "10"},  // zeros before the point stay
      {-180.0, "-180"},
      {100.05, "100.05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, FormatDecimal(c.degrees));
  }
}

// A letter of the other axis (a latitude "E", a longitude "N") is no
// position, whatever the rationals say.
TEST(DecimalDegrees, OnlyTheLettersOfItsOwnAxisGiveDegrees) {
  struct Case {
    char ref;
    Axis axis;
    bool ok;
    double degrees;
  };
  const Case cases[] = {
      {'N', Axis::Latitude, true, 35.5},   {'S', Axis::Latitude, true, -35.5},
      {'E', Axis::Latitude, false, 0},     {'W', Axis::Latitude, false, 0},
      {'E', Axis::Longitude, true, 35.5},  {'W', Axis::Longitude, true, -35.5},
      {'N', Axis::Longitude, false, 0},    {'S', Axis::Longitude, false, 0},
      {'n', Axis::Latitude, false, 0},     {0, Axis::Longitude, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.ref) + (c.axis == Axis::Latitude ? " latitude" : " longitude"));
    GpsAxis axis;
    axis.ref = c.ref;
    const uint32_t rationals[6] = {35, 1, 30, 1, 0, 1};
    std::copy(rationals, rationals + 6, axis.rational);
    double degrees = 0;
    EXPECT_EQ(c.ok, DecimalDegrees(axis, c.axis, degrees));
    if (c.ok) {
      EXPECT_DOUBLE_EQ(c.degrees, degrees);
    }
    EXPECT_EQ(c.ok, !FormatDms(axis, c.axis).empty());
  }
}

}  // namespace
}  // namespace avimemo
