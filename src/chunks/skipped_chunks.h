// Private sub-chunks that are only passed over: "zdc2" and "thum" by their
// size, "egps" by its size raised to even.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace avimemo {

Status SkipPrivateChunk(CFile& file, int32_t index, const ChunkRequest* requests,
                        uint32_t* chunkRemaining, uint32_t* riffRemaining,
                        uint32_t* pendingRequests);

Status SkipEvenSizedChunk(CFile& file, uint32_t* chunkRemaining, uint32_t* riffRemaining);

}  // namespace avimemo
