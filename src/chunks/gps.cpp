#include "chunks/gps.h"

#include <cstring>
#include <utility>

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
// A payload up to this size is read whole with one read, as cameras write
// it; of a larger one only the directory and the arrays it points at.
constexpr uint32_t kWholeReadLimit = 4096;

// What a directory says once all its entries are read: a later entry of a
// tag overwrites an earlier one, and an entry whose array does not lie
// wholly inside the payload has no effect.
struct GpsFindings {
  bool hasLatitudeRef = false, hasLongitudeRef = false;
  char latitudeRef = 0, longitudeRef = 0;
  bool hasLatitude = false, hasLongitude = false;
  uint32_t latitudeAt = 0, longitudeAt = 0;  // payload offsets of the arrays
};

// The payload offset of the array at file position value, when all 24
// bytes of it lie inside the payload of size bytes.
bool ArrayOffset(uint32_t size, uint32_t payloadStart, uint32_t value, uint32_t* at) {
  uint32_t p = value - payloadStart;  // modulo 2^32, as positions are 32-bit
  if (p > size || kRationalArraySize > size - p) return false;
  *at = p;
  return true;
}

// Reads the entries of the directory at the start of the payload, given
// its first `have` bytes.  have holds the whole directory, or the whole
// payload when the directory reaches past it: entries run back to back, so
// once one reaches past the bytes read, so do all that follow it.
GpsFindings FindEntries(const uint8_t* payload, uint32_t have, uint32_t size,
                        uint32_t payloadStart) {
  GpsFindings f;
  if (have < 2) return f;
  uint32_t n = ReadBE16(payload);
  for (uint32_t i = 0; i < n; ++i) {
    uint32_t at = 2 + kEntrySize * i;
    if (kEntrySize > have - at) break;
    uint16_t tag = ReadBE16(payload + at);
    const uint8_t* value = payload + at + 8;
    switch (tag) {
      case kLatitudeRef:
        f.hasLatitudeRef = true;
        f.latitudeRef = static_cast<char>(value[0]);
        break;
      case kLatitude:
        if (ArrayOffset(size, payloadStart, ReadBE32(value), &f.latitudeAt)) f.hasLatitude = true;
        break;
      case kLongitudeRef:
        f.hasLongitudeRef = true;
        f.longitudeRef = static_cast<char>(value[0]);
        break;
      case kLongitude:
        if (ArrayOffset(size, payloadStart, ReadBE32(value), &f.longitudeAt))
          f.hasLongitude = true;
        break;
      default: break;
    }
  }
  return f;
}

// Bytes of the payload at known offsets: its first `have` bytes, and up to
// two stretches beyond them, read from the file for the arrays.
struct PayloadBytes {
  struct Stretch {
    uint32_t begin = 0, length = 0;
    uint8_t bytes[2 * kRationalArraySize + 1];  // and the NUL that ReadExact adds
  };
  const uint8_t* head = nullptr;
  uint32_t have = 0;
  Stretch stretches[2];
  uint32_t stretchCount = 0;

  uint8_t At(uint32_t p) const {
    if (p < have) return head[p];
    for (uint32_t k = 0; k < stretchCount; ++k) {
      const Stretch& s = stretches[k];
      if (p >= s.begin && p - s.begin < s.length) return s.bytes[p - s.begin];
    }
    return 0;  // not reached: every array read lies in what was read
  }
  void Rationals(uint32_t at, uint32_t (&out)[6]) const {
    uint8_t raw[kRationalArraySize];
    for (uint32_t k = 0; k < kRationalArraySize; ++k) raw[k] = At(at + k);
    for (int k = 0; k < 6; ++k) out[k] = ReadBE32(raw + 4 * k);
  }
};

void Store(const GpsFindings& f, const PayloadBytes& bytes, GpsRecord& record) {
  if (f.hasLatitudeRef) record.latitudeRef[0] = f.latitudeRef;
  if (f.hasLatitude) bytes.Rationals(f.latitudeAt, record.latitude);
  if (f.hasLongitudeRef) record.longitudeRef[0] = f.longitudeRef;
  if (f.hasLongitude) bytes.Rationals(f.longitudeAt, record.longitude);
}

// The stretches beyond the first `have` bytes that the arrays found need,
// in file order, overlapping ones joined.
void PlanStretches(const GpsFindings& f, PayloadBytes& bytes) {
  uint32_t begins[2];
  uint32_t count = 0;
  if (f.hasLatitude) begins[count++] = f.latitudeAt;
  if (f.hasLongitude) begins[count++] = f.longitudeAt;
  if (count == 2 && begins[1] < begins[0]) std::swap(begins[0], begins[1]);
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t end = begins[k] + kRationalArraySize;  // inside the payload: no wrap
    if (end <= bytes.have) continue;
    uint32_t begin = begins[k] < bytes.have ? bytes.have : begins[k];
    if (bytes.stretchCount != 0) {
      PayloadBytes::Stretch& last = bytes.stretches[bytes.stretchCount - 1];
      if (begin <= last.begin + last.length) {
        if (end > last.begin + last.length) last.length = end - last.begin;
        continue;
      }
    }
    PayloadBytes::Stretch& s = bytes.stretches[bytes.stretchCount++];
    s.begin = begin;
    s.length = end - begin;
  }
}

}  // namespace

void DecodeGpsDirectory(const uint8_t* payload, uint32_t size, uint32_t payloadStart,
                        GpsRecord& record) {
  PayloadBytes bytes;
  bytes.head = payload;
  bytes.have = size;
  Store(FindEntries(payload, size, size, payloadStart), bytes, record);
}

Status ReadGpsChunk(Cursor& c, GpsRecord& record) {
  uint32_t m = 0;
  Status st = c.ReadSubChunkSize(&m);
  if (st != ST_OK) return st;
  if ((m & 1u) != 0) ++m;  // the pad byte of an odd size belongs to the payload
  CFile& file = c.File();
  uint32_t payloadStart = static_cast<uint32_t>(file.GetPosition());
  // Refused before anything is read when the file cannot hold it.
  st = CheckPayload(file, m);
  if (st != ST_OK) return st;

  // The first bytes, then the rest of the directory when it reaches further.
  ScratchBuffer head;
  const uint32_t first = m < kWholeReadLimit ? m : kWholeReadLimit;
  st = c.ReadPayload(first, head);
  if (st != ST_OK) return st;
  ScratchBuffer directory;
  PayloadBytes bytes;
  bytes.head = head.data();
  bytes.have = first;
  if (first >= 2) {
    const uint64_t reach = 2 + static_cast<uint64_t>(kEntrySize) * ReadBE16(head.data());
    const uint32_t end = reach < m ? static_cast<uint32_t>(reach) : m;
    if (end > first) {
      if (!directory.Allocate(static_cast<size_t>(end) + 1)) {
        file.Close();
        return ST_ALLOC_FAILED;
      }
      std::memcpy(directory.data(), head.data(), first);
      head.Release();
      st = c.Read(directory.data() + first, end - first);
      if (st != ST_OK) return st;
      bytes.head = directory.data();
      bytes.have = end;
    }
  }

  // The arrays the directory points at beyond it, then the rest.
  const GpsFindings found = FindEntries(bytes.head, bytes.have, m, payloadStart);
  PlanStretches(found, bytes);
  uint32_t at = bytes.have;
  for (uint32_t k = 0; k < bytes.stretchCount; ++k) {
    PayloadBytes::Stretch& s = bytes.stretches[k];
    st = c.Skip(s.begin - at);
    if (st != ST_OK) return st;
    st = c.Read(s.bytes, s.length);
    if (st != ST_OK) return st;
    at = s.begin + s.length;
  }
  st = c.Skip(m - at);
  if (st != ST_OK) return st;
  Store(found, bytes, record);
  return ST_OK;
}

}  // namespace avimemo
