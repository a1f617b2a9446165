// The barcode record inside a memo item's data block:
//   name ("BARCODE_2D_DATA" or "BARCODE_MODE3_DATA") ... ',' count ','
//   then per field: length digits ',' and that many bytes.
#pragma once

#include <cstdint>

#include "core/status.h"

namespace avimemo {

struct MemoItemTarget;

// True when block (size bytes) begins with one of the two record names.
bool IsBarcodeRecord(const uint8_t* block, uint32_t size);

enum class LayoutResult {
  kNotLaidOut,  // no comma, nothing after it, or more fields declared than
                // target.fieldRoom: the target keeps its values
  kLaidOut,     // fieldCount, offsets, buffer and length written
  kBadSize,     // a field longer than the rest of the block; length = bytes stored
};

// Lays the record's fields into target.buffer as NUL-separated strings with
// their offsets; never writes past target.length bytes of buffer or past
// target.offsetCapacity offsets, and reads only the size bytes of block.
// fieldsStarted, when given, receives the number of fields begun (each of
// which has its offset, within the offset capacity).
LayoutResult LayOutBarcodeFields(const uint8_t* block, uint32_t size, MemoItemTarget& target,
                                 uint32_t* fieldsStarted = nullptr);

}  // namespace avimemo
