// The maker-note sub-chunk "mnrt"; its target is a 256-byte text buffer.
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

constexpr uint32_t kMakerNoteCap = 256;

// A null target passes over the sub-chunk.
Status ReadMakerNote(Cursor& cursor, uint8_t* target, uint32_t* pendingRequests);

}  // namespace avimemo
