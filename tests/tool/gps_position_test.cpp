// Decimal degrees as the JSON and CSV outputs write them.
#include <gtest/gtest.h>

#include <string>

#include "text/gps_position.h"

namespace avimemo_cli {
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

}  // namespace
}  // namespace avimemo_cli
