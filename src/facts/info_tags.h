// The texts of a standard INFO list: every sub-chunk with a tag of four
// printable ASCII characters, the first of each tag, up to kMaxInfoTags tags
// of kInfoTextCap bytes each.
#pragma once

#include "facts/chunk_span.h"
#include "facts/movie_facts.h"

namespace avimemo {

// list: the "LIST" chunk whose type is "INFO".
Status ReadInfoTags(CFile& file, const ChunkHead& list, MovieFacts& out);

}  // namespace avimemo
