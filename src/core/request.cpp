/*
 * Fills a caller's request in place, keeping target as a bare pointer.
 */
#include "core/request.h"

#include <cstring>

namespace avimemo {

void MakeRequest(ChunkRequest& request, const char* tag, RequestKind kind, void* target) {
  std::memset(request.tag, 0, sizeof request.tag);
  // Exactly four bytes, so bytes 4 to 7 stay zero.
  std::memcpy(request.tag, tag, 4);
  request.kind = kind;
  request.target = target;
}

}  // namespace avimemo
