// GetAVIZMetaStringInfo: one string out of a block; touches no file.
#include <cstring>

#include "api/avimemo.h"
#include "core/host_copy.h"

extern "C" AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaStringInfo(const char* block,
                                                                  const uint16_t* blockLength,
                                                                  const uint16_t* stringIndex,
                                                                  char* dest,
                                                                  uint16_t* stringLength) {
  const uint32_t n = *blockLength;
  const uint32_t k = *stringIndex;
  if (n == 0) return AVIMEMO_NO_STRING;
  uint32_t start = 0;
  if (k > 1) {
    // Strings are numbered from 1; each NUL starts the next one.
    uint32_t number = 1;
    uint32_t pos = 0;
    for (; pos < n; ++pos) {
      if (block[pos] == 0 && ++number == k) break;
    }
    if (pos == n) return AVIMEMO_NO_STRING;
    start = pos + 1;
    if (start >= n) return AVIMEMO_NO_STRING;
  }
  // A last string without its NUL ends at the block's end.
  const void* nul = std::memchr(block + start, 0, n - start);
  uint32_t length = nul != nullptr ? static_cast<uint32_t>(static_cast<const char*>(nul) - (block + start))
                                   : n - start;
  *stringLength = static_cast<uint16_t>(length);
  avimemo::CopyToHost(dest, length, block + start, length);
  return 0;
}
