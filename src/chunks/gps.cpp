#include "chunks/gps.h"

#include "core/byte_order.h"
#include "core/scratch.h"
#include "core/stream.h"

namespace avimemo {
namespace {

constexpr uint16_t kLatitudeRef = 19;
constexpr uint16_t kLatitude = 20;
constexpr uint16_t kLongitudeRef = 21;
constexpr uint16_t kLongitude = 22;
constexpr uint32_t kEntrySize = 12;
constexpr uint32_t kRationalArraySize = 24;

// Stores the array at file position value when all 24 bytes of it lie inside
// the payload; an array outside is passed over and the entry has no effect.
void StoreRationals(const uint8_t* payload, uint32_t size, uint32_t payloadStart,
                    uint32_t value, uint32_t (&out)[6]) {
  uint32_t p = value - payloadStart;  // modulo 2^32, as positions are 32-bit
  if (p > size || kRationalArraySize > size - p) return;
  for (int k = 0; k < 6; ++k) out[k] = ReadBE32(payload + p + 4 * k);
}

}  // namespace

void DecodeGpsDirectory(const uint8_t* payload, uint32_t size, uint32_t payloadStart,
                        GpsRecord& record) {
  if (size < 2) return;
  uint32_t n = ReadBE16(payload);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = 2 + kEntrySize * i;
    // Entries run back to back: once one reaches past the bytes read, so do
    // all that follow it.
    if (kEntrySize > size - at) return;
    uint16_t tag = ReadBE16(payload + at);
    const uint8_t* value = payload + at + 8;
    switch (tag) {
      case kLatitudeRef: record.latitudeRef[0] = static_cast<char>(value[0]); break;
      case kLatitude:
        StoreRationals(payload, size, payloadStart, ReadBE32(value), record.latitude);
        break;
      case kLongitudeRef: record.longitudeRef[0] = static_cast<char>(value[0]); break;
      case kLongitude:
        StoreRationals(payload, size, payloadStart, ReadBE32(value), record.longitude);
        break;
      default: break;
    }
  }
}

Status ReadGpsChunk(CFile& file, uint32_t* chunkRemaining, uint32_t* riffRemaining,
                    GpsRecord& record) {
  uint8_t field[5];
  Status st = ReadField4(file, field, riffRemaining, chunkRemaining);
  if (st != ST_OK) return st;
  uint32_t m = ReadLE32(field);
  if ((m & 1u) != 0) ++m;  // the pad byte of an odd size is read with the payload
  uint32_t payloadStart = static_cast<uint32_t>(file.GetPosition());

  ScratchBuffer payload;
  st = ReadPayload(file, m, payload, chunkRemaining, riffRemaining);
  if (st != ST_OK) return st;
  DecodeGpsDirectory(payload.data(), m, payloadStart, record);
  return ST_OK;
}

}  // namespace avimemo
