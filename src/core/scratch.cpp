// The shipped allocator: the C heap, nothing kept beside the blocks.
#include "core/scratch.h"

#include <cstdlib>

namespace avimemo {

uint8_t* ScratchAlloc(size_t size) { return static_cast<uint8_t*>(std::malloc(size)); }

void ScratchFree(uint8_t* p) { std::free(p); }

}  // namespace avimemo
