// Reading one sized payload whole into a scratch buffer, as the text readers
// of the private area and the header lists all do.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/scratch.h"
#include "core/status.h"

namespace avimemo {

// Checks that n bytes can be held and are present, allocates n + 1 bytes and
// reads the payload into them, debiting riffRemaining and chunkRemaining by
// n.  On failure the file is closed and the buffer released.
Status ReadPayload(CFile& file, uint32_t n, ScratchBuffer& buffer, uint32_t* chunkRemaining,
                   uint32_t* riffRemaining);

// A private sub-chunk read whole by a reader that serves a request: reads
// its size field, then, when wanted, the payload into buffer (*size bytes);
// otherwise passes over the payload and leaves buffer empty.
Status TakeSubChunk(CFile& file, bool wanted, ScratchBuffer& buffer, uint32_t* size,
                    uint32_t* chunkRemaining, uint32_t* riffRemaining);

}  // namespace avimemo
