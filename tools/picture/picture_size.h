// The picture's height for a frame, and the frame sizes that are decoded.
#pragma once

#include <cstdint>
#include <string>

namespace avimemo_picture {

// The height of a kPictureWidth-wide picture of a width x height frame
// (aspect kept, at least 1 row); false, with why, beyond kMaxPictureHeight.
bool PictureHeightFor(uint64_t width, uint64_t height, uint32_t* pictureHeight, std::string* why);

// Whether a frame of that size may be decoded (kMaxFrameWidth,
// kMaxFrameHeight, kMaxFramePixels); false, with why, when not.
bool WithinFrameLimits(uint64_t width, uint64_t height, std::string* why);

// "640x480"
std::string SizeText(uint64_t width, uint64_t height);
// "12 KB", "3.5 MB": rounded for a reason's words.
std::string BytesText(uint64_t bytes);

}  // namespace avimemo_picture
