/*
 * Bounds each read or skip by what is left of the memo payload and debits that counter only after
 * the stream call succeeds, so a refused or failed step leaves it unchanged.
 */
#include "memo/memo_io.h"

#include "core/stream.h"

namespace avimemo {

Status MemoRead(CFile& file, uint8_t* buffer, uint32_t n, uint32_t* memoRemaining,
                uint32_t* riffRemaining) {
  if (n > *memoRemaining) return ST_MEMO_OVERRUN;
  Status st = ReadExact(file, buffer, n, riffRemaining);
  if (st != ST_OK) return st;
  *memoRemaining -= n;
  return ST_OK;
}

Status MemoSkip(CFile& file, uint32_t n, uint32_t* memoRemaining, uint32_t* riffRemaining) {
  if (n > *memoRemaining) return ST_MEMO_OVERRUN;
  Status st = SkipBytes(file, n, riffRemaining);
  if (st != ST_OK) return st;
  *memoRemaining -= n;
  return ST_OK;
}

}  // namespace avimemo
