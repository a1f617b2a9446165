// Taking a private sub-chunk, as the user comment and maker note readers do.
#pragma once

#include <cstdint>

#include "core/cursor.h"
#include "core/scratch.h"

namespace avimemo {

// Reads the sub-chunk's size field (*size; 0xFFFFFFFF refused), then, when
// wanted, the first min(*size, cap) bytes of the payload into buffer and
// passes over the rest; otherwise passes over the payload and leaves buffer
// empty.
Status TakeSubChunk(Cursor& cursor, bool wanted, uint32_t cap, ScratchBuffer& buffer,
                    uint32_t* size);

}  // namespace avimemo
