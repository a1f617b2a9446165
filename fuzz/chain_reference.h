// The barcode chain as the one-walk-per-item rule gives it: every walk from
// the file's start over every segment before its item, nothing remembered
// between walks.  The export must give exactly this for every file; the fuzz
// target and the work-bound test compare the two.  Same arguments as
// GetAVIZMetaRootFileBCEx.
#pragma once

#include <cstdint>

#include "api/barcode_chain.h"

namespace avimemo_fuzz {

inline void ReadChainByFullWalks(const char* path, uint16_t item, uint16_t* fieldCount,
                                 char* buffer, uint32_t* length, uint32_t* offsets,
                                 uint32_t offsetCapacity) {
  avimemo::ReadBarcodeChain(path, item, fieldCount, reinterpret_cast<uint8_t*>(buffer), length,
                            offsets, offsetCapacity, avimemo::ChainWalks::kFull);
}

}  // namespace avimemo_fuzz
