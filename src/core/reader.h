// The two forms in which the walker calls a chunk reader.
//
// Six arguments: file, index of the request to serve (-1 for none), the
// request list (null only with -1), chunkRemaining, riffRemaining,
// pendingRequests.  Three arguments: file, chunkRemaining, riffRemaining.
//
// A private sub-chunk reader is entered standing at the sub-chunk's size
// field and consumes the whole sub-chunk; a list reader is entered just after
// the list type.  Every byte consumed is debited from both counters; a reader
// that serves its request writes through the request's target and lowers
// pendingRequests by one.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/request.h"
#include "core/status.h"

namespace avimemo {

using ChunkReader = Status (*)(CFile& file, int32_t index, const ChunkRequest* requests,
                               uint32_t* chunkRemaining, uint32_t* riffRemaining,
                               uint32_t* pendingRequests);

using PlainChunkReader = Status (*)(CFile& file, uint32_t* chunkRemaining,
                                    uint32_t* riffRemaining);

}  // namespace avimemo
