/*
 * Maps each status code to a fixed English phrase; a number outside the listed codes gives
 * "unknown status", so the result is never null.
 */
#include "core/status.h"

namespace avimemo {

const char* StatusName(Status status) {
  switch (status) {
    case ST_OK: return "ok";
    case ST_OPEN_FAILED: return "cannot be opened";
    case ST_READ_FAILED: return "file ends inside a chunk";
    case ST_ALLOC_FAILED: return "out of memory or refused memo segment";
    case ST_BAD_SIZE: return "memo item declares more bytes than it holds";
    case ST_NOT_AVI: return "not an AVI movie";
    default: return "unknown status";
  }
}

}  // namespace avimemo
