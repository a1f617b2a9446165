// Names for what the standard AVI headers hold: INFO tags and audio formats.
#pragma once

#include <cstdint>
#include <string>

namespace avimemo {

// The readable name of an INFO tag ("INAM" -> "Title", "ICRD" -> "Date
// Created"), or nullptr for a tag with no common name.
const char* InfoTagName(const char* tag);

// The name of a wave format tag (0x0001 -> "PCM", 0x0055 -> "MP3"), or
// nullptr for one with no common name.
const char* AudioFormatName(uint16_t formatTag);

}  // namespace avimemo
