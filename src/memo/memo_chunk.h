// The memo sub-chunk "cmem": a root segment followed by item segments,
// numbered by position from 1.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace avimemo {

// pair: which requests to serve (either index may be -1).
Status ReadMemoChunk(CFile& file, const MemoIndexPair* pair, const ChunkRequest* requests,
                     uint32_t* chunkRemaining, uint32_t* riffRemaining,
                     uint32_t* pendingRequests);

}  // namespace avimemo
