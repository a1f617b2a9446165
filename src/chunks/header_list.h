// Readers of the "hdrl" list (shooting date, "IDIT") and of the "INFO" list
// (artist, "IART").  Targets of both kinds are 256-byte text buffers.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace avimemo {

constexpr uint32_t kListTextCap = 256;

Status ReadHeaderList(CFile& file, int32_t index, const ChunkRequest* requests,
                      uint32_t* chunkRemaining, uint32_t* riffRemaining,
                      uint32_t* pendingRequests);

Status ReadInfoList(CFile& file, int32_t index, const ChunkRequest* requests,
                    uint32_t* chunkRemaining, uint32_t* riffRemaining,
                    uint32_t* pendingRequests);

}  // namespace avimemo
