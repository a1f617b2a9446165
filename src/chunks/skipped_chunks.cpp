/*
 * Passes over a sub-chunk by its size field, optionally rounded up.
 */
#include "chunks/skipped_chunks.h"

namespace avimemo {
namespace {

Status SkipSized(Cursor& cursor, bool roundUpToEven) {
  uint32_t m = 0;
  Status st = cursor.ReadSubChunkSize(&m);
  if (st != ST_OK) return st;
  // Size 5 skips 6; 0xFFFFFFFF was refused above, so this cannot wrap.
  if (roundUpToEven && (m & 1u) != 0) ++m;
  return cursor.Skip(m);
}

}  // namespace

Status SkipPrivateChunk(Cursor& cursor) { return SkipSized(cursor, false); }

Status SkipEvenSizedChunk(Cursor& cursor) { return SkipSized(cursor, true); }

}  // namespace avimemo
