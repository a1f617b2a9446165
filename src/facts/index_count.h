// The legacy index ("idx1") counted: how many chunks of the video stream
// and of each audio stream it lists, and how many bytes they hold, without
// holding the index: it is read kIndexBlock bytes at a time.
#pragma once

#include "facts/chunk_span.h"
#include "facts/movie_facts.h"

namespace avimemo {

// head: the first RIFF's "idx1".  Reads it only when it is whole (not cut
// by the end of the RIFF body or the file) and no longer than kIndexCap;
// then sets out.hasIndex and fills out.videoIndex and each audio stream's
// index.  Needs the header list read first, for the streams' numbers.
Status CountIndex(CFile& file, const ChunkHead& head, MovieFacts& out);

}  // namespace avimemo
