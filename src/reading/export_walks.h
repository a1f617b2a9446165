// The walks of the exports over the bytes a reading holds, each on its own:
// what a lane of the reading's walk that could not stay with the others
// (export_lanes.h) reads instead, on a damaged movie.  Each is the export's
// own walk, with targets that keep what the export's do not show (the
// comment's length, the texts whole, which of the root's variables were
// written).
#pragma once

#include <cstdint>

#include "api/export_readings.h"
#include "reading/export_reading.h"
#include "reading/movie_bytes.h"

namespace avimemo {

// GetAVIMemoFile's walk.
CommentReading CommentByItsWalk(MovieBytes& bytes);

// The bytes GetAVIMemoFile writes of the "ucmt" sub-chunk whose size field
// stands at sizeAt: min(size - 8, 256).
uint32_t CommentLength(MovieBytes& bytes, uint64_t sizeAt);

// GetAVIMemoFileInfo's walk: its status and what it read.
Status ShootingByItsWalk(MovieBytes& bytes, ShootingWalk& walk);

// GetAVIZMetaRootFile's walk, made twice on variables filled with two
// patterns, so that what it left unwritten shows.
RootReading RootByItsWalk(MovieBytes& bytes);

// The walks for every item, in one walk (item_lister.h).
ItemWalks ItemsByTheirWalks(MovieBytes& bytes);

// The tool's check walk: every kind of request and one that nothing serves,
// on a file that may not be passed, to the end of the RIFF body.
struct CheckWalk {
  Status status = ST_OK;
  bool ranOut = false, endedBetween = false;
  GpsRecord gps = {};  // the position of the "sgps" sub-chunks it met
};
CheckWalk CheckByItsWalk(MovieBytes& bytes);

}  // namespace avimemo
