// The GPS sub-chunk "sgps": a big-endian directory whose entries 19 to 22
// give the latitude and longitude with their reference letters.
#pragma once

#include <cstdint>

#include "core/reader.h"

namespace avimemo {

struct GpsRecord {
  char latitudeRef[2];    // letter and a NUL
  uint32_t latitude[6];   // degrees, minutes, seconds: numerator, denominator each
  char longitudeRef[2];
  uint32_t longitude[6];
};

// The position that walks of this thread have read; GetAVIMemoFileInfo
// clears it before its walk.
GpsRecord& ThreadGpsRecord();

Status ReadGpsChunk(CFile& file, uint32_t* chunkRemaining, uint32_t* riffRemaining);

// Decodes a GPS payload already in memory (payloadStart: the low 32 bits of
// the payload's file position) into record.  Reads nothing outside the size
// bytes at payload.
void DecodeGpsDirectory(const uint8_t* payload, uint32_t size, uint32_t payloadStart,
                        GpsRecord& record);

}  // namespace avimemo
