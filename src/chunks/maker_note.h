// The maker-note sub-chunk "mnrt"; its target is a 256-byte text buffer.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace avimemo {

constexpr uint32_t kMakerNoteCap = 256;

Status ReadMakerNote(CFile& file, int32_t index, const ChunkRequest* requests,
                     uint32_t* chunkRemaining, uint32_t* riffRemaining,
                     uint32_t* pendingRequests);

}  // namespace avimemo
