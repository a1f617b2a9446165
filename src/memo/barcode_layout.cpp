#include "memo/barcode_layout.h"

#include <cstring>

#include "memo/memo_item.h"

namespace avimemo {
namespace {

constexpr char k2dName[] = "BARCODE_2D_DATA";
constexpr char kMode3Name[] = "BARCODE_MODE3_DATA";

bool StartsWith(const uint8_t* block, uint32_t size, const char* name, uint32_t nameLength) {
  return size >= nameLength && std::memcmp(block, name, nameLength) == 0;
}

// The parse position inside the block; nothing reads past its end.
struct Parser {
  const uint8_t* at;
  uint32_t left;

  // Digits up to the next comma or the block's end, the comma consumed.
  // Digits are not validated: each byte counts as its signed value less '0',
  // in the arithmetic of T.
  template <typename T>
  T Number() {
    T value = 0;
    while (left != 0) {
      uint8_t byte = *at++;
      --left;
      if (byte == ',') break;
      value = static_cast<T>(value * 10u + static_cast<T>(static_cast<int8_t>(byte) - 48));
    }
    return value;
  }
};

}  // namespace

bool IsBarcodeRecord(const uint8_t* block, uint32_t size) {
  return StartsWith(block, size, k2dName, sizeof k2dName - 1) ||
         StartsWith(block, size, kMode3Name, sizeof kMode3Name - 1);
}

LayoutResult LayOutBarcodeFields(const uint8_t* block, uint32_t size, MemoItemTarget& target,
                                 uint32_t* fieldsStarted) {
  uint32_t started = 0;
  if (fieldsStarted == nullptr) fieldsStarted = &started;
  *fieldsStarted = 0;
  const void* comma = std::memchr(block, ',', size);
  if (comma == nullptr) return LayoutResult::kNotLaidOut;
  uint32_t afterComma = static_cast<uint32_t>(static_cast<const uint8_t*>(comma) - block) + 1;
  if (afterComma >= size) return LayoutResult::kNotLaidOut;

  Parser parser{block + afterComma, size - afterComma};
  const uint32_t capacity = target.length;
  const uint16_t declared = parser.Number<uint16_t>();
  if (declared > target.fieldRoom) {
    target.fieldsRefused = true;
    return LayoutResult::kNotLaidOut;
  }
  target.fieldCount = declared;
  uint32_t total = 0;
  for (uint32_t i = 0; i < target.fieldCount; ++i) {
    *fieldsStarted = i + 1;
    if (i < target.offsetCapacity) target.offsets[i] = total;
    uint32_t length = parser.left == 0 ? 0 : parser.Number<uint32_t>();
    if (length > parser.left) {
      target.length = total;
      return LayoutResult::kBadSize;
    }
    if (static_cast<uint64_t>(total) + length >= capacity) {
      // The field that reaches the capacity is cut and the buffer's last byte
      // becomes NUL; the rest of the record is dropped.
      if (capacity != 0) {
        std::memcpy(target.buffer + total, parser.at, capacity - total);
        target.buffer[capacity - 1] = 0;
      }
      target.length = capacity;
      return LayoutResult::kLaidOut;
    }
    std::memcpy(target.buffer + total, parser.at, length);
    total += length;
    parser.at += length;
    parser.left -= length;
    if (parser.left == 0) break;
    if (i + 1 < target.fieldCount) target.buffer[total++] = 0;
  }
  target.length = total;
  return LayoutResult::kLaidOut;
}

}  // namespace avimemo
