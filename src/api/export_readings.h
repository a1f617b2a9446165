// What GetAVIMemoFileInfo and GetAVIMemoFile read, over a movie source: the
// exports call these with their path, the tool with its own file.
#pragma once

#include <cstdint>

#include "api/avimemo.h"
#include "api/movie_readers.h"
#include "api/movie_source.h"
#include "chunks/gps.h"

namespace avimemo {

// What the walk of GetAVIMemoFileInfo reads: the maker note (its only
// private request, which takes the walk into the camera's area), the IDIT
// and IART texts, and the position of the "sgps" sub-chunks it meets.
struct ShootingWalk {
  uint8_t makerNote[256];
  uint8_t date[256];
  uint8_t artist[256];
  GpsRecord gps;
};

// The requests of that walk, with their targets in walk (zeroed first), and
// the context that keeps its position.
void ShootingRequests(ShootingWalk& walk, ChunkRequest (&requests)[3], ReaderContext& context);

// The record from what the walk read: the date from fixed positions, the
// position, the artist cut to 14 bytes.
void FillShootingInfo(const ShootingWalk& walk, ShootingInfo* info);

// The shooting date and time, the artist and the GPS position, as
// GetAVIMemoFileInfo returns them (its status; info untouched unless ST_OK).
int32_t ReadShootingInfo(const MovieSource& source, ShootingInfo* info);

// The user comment and its character code, as GetAVIMemoFile writes them;
// the caller's variables are left as they were when the walk finds none.
void ReadMovieComment(const MovieSource& source, int16_t* charCode, char* text);

}  // namespace avimemo
