// The GPS sub-chunk "sgps": a big-endian directory whose entries 19 to 22
// give the latitude and longitude with their reference letters.
#pragma once

#include <cstdint>

#include "core/cursor.h"

namespace avimemo {

struct GpsRecord {
  char latitudeRef[2];    // letter and a NUL
  uint32_t latitude[6];   // degrees, minutes, seconds: numerator, denominator each
  char longitudeRef[2];
  uint32_t longitude[6];
};

// The sub-chunk at the cursor, and the record that the directory's entries are
// stored into: the walk's own, which keeps what an earlier "sgps" sub-chunk
// of the same walk stored for the tags this one lacks.  Of a payload larger
// than a few KiB only what the directory reaches is read (its entries, and
// the 24 bytes of each array that counts), and the rest is passed over, so
// the memory a call holds is bounded by the directory, not by the size the
// file declares.  The record is written only once every read succeeded.
Status ReadGpsChunk(Cursor& cursor, GpsRecord& record);

// Decodes a GPS payload already in memory (payloadStart: the low 32 bits of
// the payload's file position) into record.  Reads nothing outside the size
// bytes at payload.
void DecodeGpsDirectory(const uint8_t* payload, uint32_t size, uint32_t payloadStart,
                        GpsRecord& record);

}  // namespace avimemo
