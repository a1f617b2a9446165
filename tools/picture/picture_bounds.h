// The bounds of every picture and of the work that makes one.
#pragma once

#include <cstdint>

namespace avimemo_picture {

// ---- The picture ------------------------------------------------------------

inline constexpr uint32_t kPictureWidth = 160;
inline constexpr uint32_t kMaxPictureBytes = 16 * 1024;
// The height keeps the movie's aspect; a frame more than four times taller
// than wide gets no picture.
inline constexpr uint32_t kMaxPictureHeight = 4 * kPictureWidth;
inline constexpr uint32_t kPlaceholderHeight = 120;
// The encoder's qualities, tried in turn until the picture fits.
inline constexpr int kQualities[] = {80, 65, 50, 35};

// ---- Reading the movie ------------------------------------------------------

// Top-level chunks looked at before "LIST movi".
inline constexpr uint32_t kMaxTopLevelChunks = 256;
// The header list is read whole when it is no larger.
inline constexpr uint32_t kMaxHeaderListBytes = 64 * 1024;
// Sub-chunks of one private area looked at.
inline constexpr uint32_t kMaxPrivateSubChunks = 64;
inline constexpr uint32_t kMaxThumbnailBytes = 256 * 1024;
// The first frame is looked for among the first chunks of "movi", within
// its first bytes.
inline constexpr uint32_t kMaxMoviChunks = 512;
inline constexpr uint64_t kMaxMoviSearchBytes = 4 * 1024 * 1024;
// A frame larger than this is not read.
inline constexpr uint32_t kMaxFrameBytes = 8 * 1024 * 1024;
// Frames handed to a decoder that has not given a picture yet (codecs whose
// first chunk holds only headers or whose output lags).
inline constexpr uint32_t kMaxFramesTried = 8;
// The reads of chunk heads go through a window of this size.
inline constexpr uint32_t kReadWindowBytes = 16 * 1024;

// ---- Frames decoded ---------------------------------------------------------

// Checked on the stream's format and on the frame's own header before any
// decoding (and by the decoder itself on what the bitstream says).
inline constexpr uint32_t kMaxFrameWidth = 4096;
inline constexpr uint32_t kMaxFrameHeight = 4096;
inline constexpr uint64_t kMaxFramePixels = 4096ull * 2160ull;

}  // namespace avimemo_picture
