// The texts of a standard INFO list: every sub-chunk with a tag of four
// printable ASCII characters, the first of each tag, up to kMaxInfoTags tags
// over all the lists of kInfoTextCap bytes each; and the IDIT chunk, which
// holds the date as text too.
#pragma once

#include "facts/chunk_span.h"
#include "facts/movie_facts.h"

namespace avimemo {

// list: the "LIST" chunk whose type is "INFO", found at place.  The first
// list read becomes out.info, the others go to out.laterInfo, up to
// kMaxInfoLists in all.
Status ReadInfoTags(CFile& file, const ChunkHead& list, Place place, MovieFacts& out);

// head: an "IDIT" chunk found at place; kept up to kMaxDateChunks.
Status ReadDateChunk(CFile& file, const ChunkHead& head, Place place, MovieFacts& out);

}  // namespace avimemo
