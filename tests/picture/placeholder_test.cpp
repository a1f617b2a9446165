/*
 * Checks the built-in placeholder JPEG twice: its markers must parse to exactly the last byte at
 * 160x120, and, where the tests have a decoder, all 57,600 decoded RGB bytes must be 128.
 */
#include <gtest/gtest.h>

#include "jpeg_layout.h"
#include "picture_movies.h"

namespace picture_test {
namespace {

TEST(Placeholder, IsAPlainGreyPictureWithinTheBounds) {
  const Bytes& p = avimemo_picture::PlaceholderJpeg();
  EXPECT_LE(p.size(), avimemo_picture::kMaxPictureBytes);
  const avimemo_picture::JpegLayout l = avimemo_picture::ReadJpegLayout(p.data(), p.size());
  ASSERT_TRUE(l.valid) << l.problem;
  EXPECT_EQ(l.end, p.size());
  EXPECT_EQ(l.width, 160u);
  EXPECT_EQ(l.height, 120u);
  uint32_t w = 0, h = 0;
  Bytes rgb;
  if (!TestsCanDecode()) GTEST_SKIP() << "no decoder for the tests";
  ASSERT_TRUE(DecodeForTest(p, &w, &h, &rgb));
  EXPECT_EQ(rgb, Bytes(160 * 120 * 3, 128));
}

}  // namespace
}  // namespace picture_test
