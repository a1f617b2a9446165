// The progress line: the widest of its forms that the terminal holds.
#include <gtest/gtest.h>

#include <string>

#include "progress.h"

namespace avimemo_cli {
namespace {

TEST(ProgressText, DropsPartsUntilTheLineFitsBesideTheLastColumn) {
  struct Case {
    size_t done, total;
    unsigned columns;
    std::string text;
  };
  const Case cases[] = {
      {12, 345, 80, "avimemo: 12/345 files, 67 files/s"},
      {12, 345, 34, "avimemo: 12/345 files, 67 files/s"},  // 33 characters
      {12, 345, 33, "12/345 files, 67 files/s"},
      {12, 345, 25, "12/345 files, 67 files/s"},
      {12, 345, 24, "12/345 files"},
      {12, 345, 13, "12/345 files"},
      {12, 345, 12, "12/345"},
      {12, 345, 7, "12/345"},
      {12, 345, 6, "12/34"},
      {12, 345, 1, ""},
      {12, 345, 0, ""},
      // While the walk is still being counted there is no total.
      {12, 0, 30, "avimemo: 12 files, 67 files/s"},
      {12, 0, 29, "12 files, 67 files/s"},
      {12, 0, 9, "12 files"},
      {123456, 0, 4, "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.done << "/" << c.total << " in " << c.columns);
    const std::string text = ProgressText(c.done, c.total, 67.4, c.columns);
    EXPECT_EQ(c.text, text);
    EXPECT_LT(text.size(), c.columns > 0 ? c.columns : 1u);
  }
}

}  // namespace
}  // namespace avimemo_cli
