// GetAVIMemoFileInfo and GetAVIMemoFileInfoW: shooting date and time, artist
// and GPS position.
#include "api/avimemo.h"
#include "api/export_readings.h"

using namespace avimemo;

// Unlike GetAVIMemoFile, this returns the walk's status. The record is filled only after the whole
// walk has succeeded, so a failed call never leaves it half written.
extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFileInfo(const char* path,
                                                               ShootingInfo* info) {
  return ReadShootingInfo(MovieSource{path}, info);
}

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFileInfoW(const AvimemoWideChar* path,
                                                                ShootingInfo* info) {
  return ReadShootingInfo(MovieSource{MoviePath(path)}, info);
}
