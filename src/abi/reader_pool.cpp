#include "abi/reader_pool.h"

#include <atomic>

namespace avimemo {

namespace {

// Constant-initialised and trivially destroyed, so that a call still
// running while the process ends finds the slots there.
std::atomic<MovieReader*> g_kept[kKeptReaders];

// Frees the kept readers when the library is unloaded (or the process
// ends); a reader given back after that is no more than memory not freed.
struct FreeKept {
  ~FreeKept() {
    for (std::atomic<MovieReader*>& slot : g_kept) delete slot.exchange(nullptr);
  }
} g_freeKept;

}  // namespace

PooledReader::PooledReader() {
  for (std::atomic<MovieReader*>& slot : g_kept) {
    if (slot.load(std::memory_order_relaxed) == nullptr) continue;
    if (MovieReader* kept = slot.exchange(nullptr, std::memory_order_acquire)) {
      reader_.reset(kept);
      return;
    }
  }
  reader_ = std::make_unique<MovieReader>();
}

PooledReader::~PooledReader() {
  for (std::atomic<MovieReader*>& slot : g_kept) {
    MovieReader* empty = nullptr;
    if (slot.compare_exchange_strong(empty, reader_.get(), std::memory_order_release,
                                     std::memory_order_relaxed)) {
      reader_.release();
      return;
    }
  }
}

}  // namespace avimemo
