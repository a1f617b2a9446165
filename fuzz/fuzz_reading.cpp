// The one reading of a movie against the exports on the fuzzed bytes: every
// value the reading says an export gives must be what that export gives on
// the same bytes (tests/support/reading_check.h), and the reading must keep
// its bounds.  One mutation in three is structural (memo_mutator.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "memo_mutator.h"
#include "memory_file.h"
#include "reading/memory_source.h"
#include "reading/movie_reading.h"
#include "reading_check.h"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
  return avimemo_fuzz::MutateMemoOrBytes(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader keeps its buffers from one input to the next, as the tool's
  // workers keep theirs from one movie to the next: nothing of one may show
  // in another.
  static avimemo::MovieReader reader;
  std::vector<uint8_t> copy(data, data + size);
  avimemo::MemorySource source(copy.data(), copy.size());
  avimemo::MovieReading reading;
  reader.Read(source, "fuzz.avi", reading);
  if (reader.LastReads() > 2 + size / (16 * 1024)) std::abort();
  avimemo_fuzz::MemoryFile file(copy.data(), copy.size());
  avimemo_fuzz::ScopedMemoryWalk walk(file);
  const std::string differences = avimemo_test::CompareWithExports("fuzz.avi", reading, 6);
  if (!differences.empty()) {
    std::fprintf(stderr, "%s", differences.c_str());
    std::abort();
  }
  return 0;
}
