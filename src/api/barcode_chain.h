// A chain of barcode items joined into one block of NUL-separated strings:
// one walk per item, following each item's next-item number.
#pragma once

#include <cstdint>

#include "core/movie_path.h"

namespace avimemo {

// How the walks after the first find their item.
enum class ChainWalks {
  kRemembered,  // from where earlier walks of the call met the memo and its items
  kFull,        // each from the file's start over every segment before its item
};

// The chain that starts at firstItem, into buffer (capacity *length); the
// totals go to *fieldCount and *length, and no more than offsetCapacity
// offsets are written.  Both kinds of walk give the same result for every
// file; kFull exists so that tests can show it.
void ReadBarcodeChain(const MoviePath& path, uint16_t firstItem, uint16_t* fieldCount,
                      uint8_t* buffer, uint32_t* length, uint32_t* offsets,
                      uint32_t offsetCapacity, ChainWalks walks);

}  // namespace avimemo
