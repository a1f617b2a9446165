// The request list through which an export tells the walker what it wants.
#pragma once

#include <cstdint>

namespace avimemo {

using RequestKind = uint32_t;

// Header-list kinds.
constexpr RequestKind REQ_IDIT = 0x01010100;
constexpr RequestKind REQ_IART = 0x01020100;
// Private kinds, answered from the camera's area inside "JUNK".
constexpr RequestKind REQ_UCMT = 0x02010000;
constexpr RequestKind REQ_MNRT = 0x02020000;
constexpr RequestKind REQ_MEMO_ROOT = 0x02030100;
constexpr RequestKind REQ_MEMO_ITEM = 0x02030200;

struct ChunkRequest {
  RequestKind kind;  // the walker dispatches on this alone
  void* target;      // where the reader writes its answer; its type is set by kind
};

}  // namespace avimemo
