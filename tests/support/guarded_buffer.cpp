#include "guarded_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace avimemo_test {
namespace {

// Different from kFill, so that a write of kFill into the slack is seen too
// unless it writes this value.
constexpr uint8_t kSlack = 0x5A;

size_t PageSize() { return static_cast<size_t>(::sysconf(_SC_PAGESIZE)); }

// A block of one byte value, for comparing a buffer a block at a time: the
// sweeps check many thousand buffers.
struct Pattern {
  explicit Pattern(uint8_t value) { std::memset(block, value, sizeof block); }
  uint8_t block[256];
};
const Pattern kFillPattern(GuardedBuffer::kFill);
const Pattern kSlackPattern(kSlack);

bool AllEqual(const uint8_t* p, size_t n, const Pattern& pattern) {
  for (; n >= sizeof pattern.block; n -= sizeof pattern.block, p += sizeof pattern.block)
    if (std::memcmp(p, pattern.block, sizeof pattern.block) != 0) return false;
  return std::memcmp(p, pattern.block, n) == 0;
}

}  // namespace

GuardedBuffer::GuardedBuffer(size_t size, Placement placement, size_t alignment) {
  if (alignment == 0 || (alignment & (alignment - 1)) != 0)
    throw std::invalid_argument("GuardedBuffer: alignment must be a power of two");
  const size_t page = PageSize();
  size_ = size;
  const size_t rounded = (size + alignment - 1) & ~(alignment - 1);
  const size_t dataPages = rounded == 0 ? 0 : (rounded + page - 1) / page;
  mapSize_ = (dataPages + 2) * page;
  void* map = ::mmap(nullptr, mapSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::runtime_error("GuardedBuffer: mmap failed");
  map_ = static_cast<uint8_t*>(map);
  if (::mprotect(map_, page, PROT_NONE) != 0 ||
      ::mprotect(map_ + mapSize_ - page, page, PROT_NONE) != 0) {
    ::munmap(map_, mapSize_);
    throw std::runtime_error("GuardedBuffer: mprotect failed");
  }
  usable_ = map_ + page;
  usableSize_ = dataPages * page;
  std::memset(usable_, kSlack, usableSize_);
  // Against the end: the last byte of the buffer is the last byte before the
  // trailing guard, unless alignment needs a few bytes more.
  data_ = placement == kAgainstStart ? usable_ : usable_ + usableSize_ - rounded;
  std::memset(data_, kFill, size_);
}

GuardedBuffer::~GuardedBuffer() { ::munmap(map_, mapSize_); }

void GuardedBuffer::Reset() { std::memset(data_, kFill, size_); }

bool GuardedBuffer::Untouched() const { return AllEqual(data_, size_, kFillPattern); }

bool GuardedBuffer::SlackIntact() const {
  const uint8_t* end = usable_ + usableSize_;
  return AllEqual(usable_, static_cast<size_t>(data_ - usable_), kSlackPattern) &&
         AllEqual(data_ + size_, static_cast<size_t>(end - (data_ + size_)), kSlackPattern);
}

}  // namespace avimemo_test
