// Taking a private sub-chunk, as the user comment and maker note readers do.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/scratch.h"
#include "core/status.h"
#include "core/stream.h"

namespace avimemo {

// A private sub-chunk taken by a reader that serves a request: reads its
// size field (*size; 0xFFFFFFFF refused), then, when wanted, the first
// min(*size, cap) bytes of the payload into buffer and passes over the rest;
// otherwise passes over the payload and leaves buffer empty.
Status TakeSubChunk(CFile& file, bool wanted, uint32_t cap, ScratchBuffer& buffer,
                    uint32_t* size, uint32_t* chunkRemaining, uint32_t* riffRemaining);

}  // namespace avimemo
