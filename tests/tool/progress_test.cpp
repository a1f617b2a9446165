// The progress line: the widest of its forms that the terminal holds.
#include <gtest/gtest.h>

#include <string>

#include "batch/progress.h"

namespace avimemo_cli {
namespace {

// Each form is given from the width that just holds it (its length + 1, as
// the last column stays free) up to the widest asked.
void ExpectForm(size_t done, size_t total, const std::string& form, unsigned narrowest,
                unsigned widest) {
  for (unsigned columns = narrowest; columns <= widest; ++columns)
    EXPECT_EQ(form, ProgressText(done, total, 67.4, columns)) << columns << " columns";
}

TEST(ProgressText, DropsPartsUntilTheLineFitsBesideTheLastColumn) {
  ExpectForm(12, 345, "avimemo: 12/345 files, 67 files/s", 34, 200);
  ExpectForm(12, 345, "12/345 files, 67 files/s", 25, 33);
  ExpectForm(12, 345, "12/345 files", 13, 24);
  ExpectForm(12, 345, "12/345", 7, 12);
  ExpectForm(12, 345, "12/34", 6, 6);  // cut, as a last resort
  ExpectForm(12, 345, "", 0, 1);
}

TEST(ProgressText, HasNoTotalWhileTheWalkIsStillCounted) {
  ExpectForm(12, 0, "avimemo: 12 files, 67 files/s", 30, 200);
  ExpectForm(12, 0, "12 files, 67 files/s", 21, 29);
  ExpectForm(12, 0, "12 files", 9, 20);
  ExpectForm(123456, 0, "123", 4, 4);
}

}  // namespace
}  // namespace avimemo_cli
