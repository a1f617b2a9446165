// Readers of the "hdrl" list (shooting date, "IDIT") and of the "INFO" list
// (artist, "IART"): the list form of core/reader.h.  Targets of both kinds
// are 256-byte text buffers; a null target passes over the list.
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

constexpr uint32_t kListTextCap = 256;

Status ReadHeaderList(Cursor& cursor, uint8_t* target, uint32_t* pendingRequests);

Status ReadInfoList(Cursor& cursor, uint8_t* target, uint32_t* pendingRequests);

}  // namespace avimemo
