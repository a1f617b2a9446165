// A chain of barcode items joined into one block of NUL-separated strings:
// one walk per item, following each item's next-item number.
#pragma once

#include <cstdint>

#include "core/movie_path.h"

namespace avimemo {

// The chain that starts at firstItem, into buffer (capacity *length); the
// totals go to *fieldCount and *length, and no more than offsetCapacity
// offsets are written.  The walks after the first start where the earlier
// ones met the memo and its items, which gives what walks from the file's
// start would give, at a cost that does not grow with the item's number.
void ReadBarcodeChain(const MoviePath& path, uint16_t firstItem, uint16_t* fieldCount,
                      uint8_t* buffer, uint32_t* length, uint32_t* offsets,
                      uint32_t offsetCapacity);

}  // namespace avimemo
