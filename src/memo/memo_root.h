// The memo root segment: item count, character code, two texts, one
// passed-over field and the item table.
#pragma once

#include <cstdint>

#include "api/avimemo.h"
#include "core/reader.h"

namespace avimemo {

constexpr uint32_t kMemoTextCap = 2048;

using ::MemoItemEntry;

struct MemoRootTarget {
  uint16_t* itemCount;
  int16_t* charCode;
  uint16_t* text1Length;
  uint8_t* text1;          // 2048 bytes
  uint16_t* text2Length;
  uint8_t* text2;          // 2048 bytes
  MemoItemEntry* itemEntries;
  uint32_t entryCapacity;  // the most entries written
};

// memoRemaining is the container's counter of the memo payload.
Status ReadMemoRoot(CFile& file, int32_t index, const ChunkRequest* requests,
                    uint32_t* memoRemaining, uint32_t* riffRemaining,
                    uint32_t* pendingRequests);

// One entry of the item table from its four bytes.
MemoItemEntry DecodeItemEntry(const uint8_t* entryBytes);

}  // namespace avimemo
