// Names of the common video FourCCs and audio format tags, as a movie
// tool shows them beside the code ("MJPG" -> "Motion JPEG", 0x0055 -> "MP3").
#pragma once

#include <cstdint>

namespace avimemo {

// The codec a video FourCC names, any case ("xvid" is "XVID"); nullptr
// for one with no common name.
const char* VideoCodecName(const uint8_t (&fourcc)[4]);

// The codec a wave format tag names; nullptr for one with no common name.
const char* AudioCodecName(uint16_t tag);

}  // namespace avimemo
