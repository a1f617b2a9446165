// The header list ("hdrl") as the tool reads it for a movie's facts: the
// main header, each stream list's header, format and video properties,
// OpenDML's extended header, and the INFO lists and IDIT chunks should
// the writer have put them here.
#pragma once

#include "facts/chunk_span.h"
#include "facts/movie_facts.h"

namespace avimemo {

// list: the "LIST" chunk whose type is "hdrl"; its sub-chunks start at
// list.payload + 4.
Status ReadStreamHeaders(CFile& file, const ChunkHead& list, MovieFacts& out);

}  // namespace avimemo
