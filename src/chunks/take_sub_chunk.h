// Taking a private sub-chunk whole, as the user comment and maker note
// readers do.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/scratch.h"
#include "core/status.h"
#include "core/stream.h"

namespace avimemo {

// A private sub-chunk read whole by a reader that serves a request: reads
// its size field, then, when wanted, the payload into buffer (*size bytes);
// otherwise passes over the payload and leaves buffer empty.
Status TakeSubChunk(CFile& file, bool wanted, ScratchBuffer& buffer, uint32_t* size,
                    uint32_t* chunkRemaining, uint32_t* riffRemaining);

}  // namespace avimemo
