// The two decoders that work on bytes already in memory, driven directly
// with small inputs: the GPS directory and the barcode record layout.  The
// first byte picks the decoder and, for the layout, the capacities; every
// buffer is a heap block of exactly its size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "chunks/gps.h"
#include "core/byte_order.h"
#include "memo/barcode_layout.h"
#include "memo/memo_item.h"

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

void Gps(const uint8_t* data, uint32_t size) {
  // Four bytes give the payload's file position, which the rational arrays
  // are addressed from; the rest is the payload.
  if (size < 4) return;
  const uint32_t payloadStart = avimemo::ReadLE32(data);
  const uint32_t n = size - 4;
  std::unique_ptr<uint8_t[]> payload(new uint8_t[n]);
  std::memcpy(payload.get(), data + 4, n);
  avimemo::GpsRecord record;
  std::memset(&record, 0, sizeof record);
  avimemo::DecodeGpsDirectory(payload.get(), n, payloadStart, record);
  // Only the letters are written into the reference fields, never their NUL.
  Require(record.latitudeRef[1] == 0 && record.longitudeRef[1] == 0);
}

void Barcode(uint8_t knob, const uint8_t* data, uint32_t size) {
  if (size < 1) return;
  const uint32_t capacity = 1u + data[0] % 64u;  // the walker never passes 0
  const uint32_t offsetCapacity = knob % 8u;
  const uint32_t n = size - 1;
  std::unique_ptr<uint8_t[]> block(new uint8_t[n]);
  std::memcpy(block.get(), data + 1, n);
  if (!avimemo::IsBarcodeRecord(block.get(), n)) return;

  std::unique_ptr<uint8_t[]> buffer(new uint8_t[capacity]);
  std::unique_ptr<uint32_t[]> offsets(new uint32_t[offsetCapacity]);
  avimemo::MemoItemTarget target = {};
  target.buffer = buffer.get();
  target.length = capacity;
  target.offsets = offsets.get();
  target.offsetCapacity = offsetCapacity;
  avimemo::LayoutResult r = avimemo::LayOutBarcodeFields(block.get(), n, target);
  if (r == avimemo::LayoutResult::kNotLaidOut) {
    Require(target.length == capacity);
  } else {
    Require(target.length <= capacity);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t knob = data[0];
  if (knob & 1) {
    Gps(data + 1, static_cast<uint32_t>(size - 1));
  } else {
    Barcode(knob >> 1, data + 1, static_cast<uint32_t>(size - 1));
  }
  return 0;
}
