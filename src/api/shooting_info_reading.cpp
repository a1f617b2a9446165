// The walk behind GetAVIMemoFileInfo: shooting date and time, artist and GPS
// position, over a movie source.
#include <cstring>

#include "api/export_readings.h"
#include "api/movie_readers.h"
#include "chunks/gps.h"
#include "chunks/header_list.h"
#include "chunks/maker_note.h"
#include "core/host_copy.h"

namespace avimemo {

namespace {

// The camera writes "YYYY:MM:DD HH:MM:SS"; the separators are not looked at
// and the digits are not checked, so a NUL reads as 0 - 48.
int Digit(const uint8_t* text, int k) { return static_cast<int8_t>(text[k]) - 48; }

uint8_t TwoDigits(const uint8_t* text, int k) {
  return static_cast<uint8_t>(10 * Digit(text, k) + Digit(text, k + 1));
}

void DecodeDate(const uint8_t* text, ShootingInfo* info) {
  info->year = static_cast<uint16_t>(1000 * Digit(text, 0) + 100 * Digit(text, 1) +
                                     10 * Digit(text, 2) + Digit(text, 3));
  info->month = TwoDigits(text, 5);
  info->day = TwoDigits(text, 8);
  info->hour = TwoDigits(text, 11);
  info->minute = TwoDigits(text, 14);
  info->second = TwoDigits(text, 17);
}

void CopyPosition(const GpsRecord& gps, ShootingInfo* info) {
  CopyToHost(info->latitudeRef, 2, gps.latitudeRef, 2);
  CopyToHost(info->latitude, sizeof info->latitude, gps.latitude, sizeof gps.latitude);
  CopyToHost(info->longitudeRef, 2, gps.longitudeRef, 2);
  CopyToHost(info->longitude, sizeof info->longitude, gps.longitude, sizeof gps.longitude);
}

void CopyArtist(const uint8_t* text, ShootingInfo* info) {
  uint8_t artist[kListTextCap];
  std::memcpy(artist, text, sizeof artist);
  artist[kListTextCap - 1] = 0;
  size_t length = std::strlen(reinterpret_cast<const char*>(artist));
  if (length > AVIMEMO_ARTIST_CAP) length = AVIMEMO_ARTIST_CAP;
  std::memset(info->artist, 0, AVIMEMO_ARTIST_CAP);
  CopyToHost(info->artist, AVIMEMO_ARTIST_CAP, artist, static_cast<uint32_t>(length));
}

}  // namespace

void ShootingRequests(ShootingWalk& walk, ChunkRequest (&requests)[3], ReaderContext& context) {
  std::memset(&walk, 0, sizeof walk);
  // The maker note is the walk's only private request: it is what takes the
  // walk into the camera's area, where a GPS sub-chunk ahead of it is read.
  requests[0] = {REQ_MNRT, walk.makerNote};
  requests[1] = {REQ_IDIT, walk.date};
  requests[2] = {REQ_IART, walk.artist};
  // The position returned is one this walk read, or zeros: the record is
  // the walk's own, so no earlier call's movie can show through.
  context.gps = &walk.gps;
}

void FillShootingInfo(const ShootingWalk& walk, ShootingInfo* info) {
  DecodeDate(walk.date, info);
  CopyPosition(walk.gps, info);
  CopyArtist(walk.artist, info);
}

int32_t ReadShootingInfo(const MovieSource& source, ShootingInfo* info) {
  ShootingWalk walk;
  ChunkRequest requests[3];
  ReaderContext context;
  ShootingRequests(walk, requests, context);
  Status st = WalkMovie(source, requests, 3, MovieWalk(&context));
  if (st != ST_OK) return st;
  FillShootingInfo(walk, info);
  return ST_OK;
}

}  // namespace avimemo
