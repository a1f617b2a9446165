// Private sub-chunks that are only passed over: "zdc2" and "thum" by their
// size, "egps" by its size raised to even.
#pragma once

#include "core/cursor.h"

namespace avimemo {

Status SkipPrivateChunk(Cursor& cursor);

Status SkipEvenSizedChunk(Cursor& cursor);

}  // namespace avimemo
