// GetAVIZMetaRootFileBCEx's result for a chain, from the items as their
// walks read them (export_reading.h): one walk per item of the chain, each
// laying its item's fields into what is left of the buffer, as the export
// joins them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "reading/export_reading.h"

namespace avimemo {

struct ChainResult {
  uint16_t fieldCount = 0;
  uint32_t length = 0;             // the bytes of the block, as the export sets it
  std::string block;               // the bytes written from the buffer's start
  // The offsets written, each at its index in the host's array: an item's
  // start after the fields that the items before it declare, which may be
  // more than they hold.
  std::vector<std::pair<uint32_t, uint32_t>> offsets;  // index, offset
};

// The chain from firstItem into a buffer of capacity bytes (at least as long
// as the fields of the chain, so that no field is cut: a cut field the
// export lays out from the record itself) with room for offsetCapacity
// offsets.
ChainResult ExportChain(const ItemWalks& items, uint16_t firstItem, uint32_t capacity,
                        uint32_t offsetCapacity);

}  // namespace avimemo
