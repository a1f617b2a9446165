// Names of the standard INFO tags (the codecs' names are facts/codec_names.h).
#pragma once

#include <cstdint>
#include <string>

namespace avimemo {

// The readable name of an INFO tag ("INAM" -> "Title", "ICRD" -> "Date
// Created"), or nullptr for a tag with no common name.
const char* InfoTagName(const char* tag);

}  // namespace avimemo
