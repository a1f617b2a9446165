// The readers that calls of the C ABI share: a reader's buffers cost more to
// make and free than a small movie costs to read, so a call takes a reader
// that an earlier call gave back, or makes one.  A reader holds nothing of
// its last movie but memory (MovieReader), and is used by one call at a time.
#pragma once

#include <memory>

#include "reading/movie_reading.h"

namespace avimemo {

// Up to kKeptReaders readers are kept between calls: as many as calls ran at
// once, at most.  Lock-free; safe on any number of threads.
constexpr int kKeptReaders = 16;

class PooledReader {
 public:
  // A kept reader, or a new one (std::bad_alloc when there is no memory).
  PooledReader();
  // Gives the reader back, or frees it when the pool is full.
  ~PooledReader();
  PooledReader(const PooledReader&) = delete;
  PooledReader& operator=(const PooledReader&) = delete;

  MovieReader& operator*() { return *reader_; }

 private:
  std::unique_ptr<MovieReader> reader_;
};

}  // namespace avimemo
