// The audio stream's format record ("strf"): a wave format, in any of its
// three lengths (14 bytes without bits per sample, 16, or 18 and more with
// the size of what follows), and the extensible form that names its codec by
// a GUID.
#pragma once

#include <cstdint>

#include "facts/movie_facts.h"

namespace avimemo {

// Fills audio's format fields from the first n bytes of the record; a field
// counts only when n covers it.
void ParseWaveFormat(const uint8_t* bytes, uint32_t n, AudioStreamFacts& audio);

}  // namespace avimemo
