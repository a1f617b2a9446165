/*
 * Works out picture heights, refuses frame sizes beyond the bounds and words sizes for the reasons
 * shown to users.
 */
#include "picture_size.h"

#include <cstdio>

#include "picture_bounds.h"

namespace avimemo_picture {

// Adding half the divisor before dividing rounds to nearest: 854x480 gives 154454 / 1708 = 90,
// where plain division would give 89. A very wide frame that rounds to 0 gets one row.
bool PictureHeightFor(uint64_t width, uint64_t height, uint32_t* pictureHeight, std::string* why) {
  if (width == 0 || height == 0) {
    *why = "a frame of no width or height";
    return false;
  }
  // Rounded to the nearest row; the sizes are below 2^32, so no overflow.
  const uint64_t h = (height * kPictureWidth * 2 + width) / (width * 2);
  if (h > kMaxPictureHeight) {
    *why = "a frame of " + SizeText(width, height) + ", more than " +
           std::to_string(kMaxPictureHeight / kPictureWidth) + " times taller than wide";
    return false;
  }
  *pictureHeight = h == 0 ? 1 : static_cast<uint32_t>(h);
  return true;
}

bool WithinFrameLimits(uint64_t width, uint64_t height, std::string* why) {
  if (width == 0 || height == 0) {
    *why = "a frame of no width or height";
    return false;
  }
  // The pixel count is a limit of its own: 4096x4096 passes both side checks but exceeds 4096 *
  // 2160. The sides are tested first, so the product can't overflow.
  if (width > kMaxFrameWidth || height > kMaxFrameHeight || width * height > kMaxFramePixels) {
    char megapixels[16];
    std::snprintf(megapixels, sizeof megapixels, "%.1f", kMaxFramePixels / 1e6);
    *why = SizeText(width, height) + " is beyond the " + SizeText(kMaxFrameWidth, kMaxFrameHeight) +
           " (" + megapixels + " megapixel) limit of the decoders";
    return false;
  }
  return true;
}

std::string SizeText(uint64_t width, uint64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

std::string BytesText(uint64_t bytes) {
  char text[32];
  if (bytes < 1024) {
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  } else if (bytes < 1024 * 1024) {
    // A decimal appears only when the size is not whole: 262144 gives "256 KB", 1536 gives "1.5
    // KB".
    std::snprintf(text, sizeof text, bytes % 1024 == 0 ? "%.0f KB" : "%.1f KB", bytes / 1024.0);
  } else {
    std::snprintf(text, sizeof text, bytes % (1024 * 1024) == 0 ? "%.0f MB" : "%.1f MB",
                  bytes / (1024.0 * 1024.0));
  }
  return text;
}

}  // namespace avimemo_picture
