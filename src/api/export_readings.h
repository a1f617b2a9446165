// What GetAVIMemoFileInfo and GetAVIMemoFile read, over a movie source: the
// exports call these with their path, the tool with its own file.
#pragma once

#include <cstdint>

#include "api/avimemo.h"
#include "api/movie_source.h"

namespace avimemo {

// The shooting date and time, the artist and the GPS position, as
// GetAVIMemoFileInfo returns them (its status; info untouched unless ST_OK).
int32_t ReadShootingInfo(const MovieSource& source, ShootingInfo* info);

// The user comment and its character code, as GetAVIMemoFile writes them;
// the caller's variables are left as they were when the walk finds none.
void ReadMovieComment(const MovieSource& source, int16_t* charCode, char* text);

}  // namespace avimemo
