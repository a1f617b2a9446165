// What the tool holds and prints for one movie is bounded by the movie,
// however its memo items name each other: counted in bytes, by an
// operator new of this test program's own that keeps the peak.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "record/movie_values.h"
#include "formats/report_format.h"
#include "hostile_movies.h"
#include "reading/movie_reading.h"
#include "temp_file.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long long> gHeld{0}, gPeak{0};

void Counted(void* p, bool taken) {
  if (!gCounting.load(std::memory_order_relaxed) || p == nullptr) return;
  const long long n = static_cast<long long>(malloc_usable_size(p));
  const long long held = taken ? gHeld += n : gHeld -= n;
  for (long long peak = gPeak.load(); held > peak && !gPeak.compare_exchange_weak(peak, held);) {
  }
}

// The bytes held at most from Start to Peak, above what was held at Start.
void Start() {
  gHeld = 0;
  gPeak = 0;
  gCounting = true;
}
long long Peak() {
  gCounting = false;
  return gPeak.load();
}

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n > 0 ? n : 1);
  if (p == nullptr) throw std::bad_alloc();
  Counted(p, true);
  return p;
}
void operator delete(void* p) noexcept {
  Counted(p, false);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace avimemo_cli {
namespace {

// The constants the docs state (docs/performance-batch.md): for one movie of
// S bytes the tool holds at most 64 S + 1 MiB while it reads and writes it,
// and prints at most 16 S + 64 KiB in any format.
constexpr long long kHeldPerByte = 64, kHeldBeside = 1 << 20;
constexpr size_t kPrintedPerByte = 16, kPrintedBeside = 64 << 10;

TEST(HostileMovies, WhatOneMovieHoldsAndPrintsIsBoundedByItsSize) {
  for (avimemo_test::HostileMovie& m : avimemo_test::HostileMovies(4000, 4000)) {
    SCOPED_TRACE(m.name + ": " + m.shape);
    avimemo_test::TempFile file(m.bytes);
    const long long size = static_cast<long long>(m.bytes.size());
    // The reader's buffers are the same for every movie: what is counted
    // is what this movie makes it hold.
    avimemo::MovieReader reader;
    Start();
    MovieReading movie;
    reader.Read(file.path(), movie);
    for (bool raw : {false, true}) {
      FormatOptions options;
      options.raw = raw;
      options.fieldColumns = movie.hasMemo ? ChainFields(movie.memo).size() : 0;
      for (const auto& make : {MakeTextFormat, MakeJsonFormat, MakeJsonLinesFormat, MakeCsvFormat}) {
        std::string text;
        make(options)->Movie(movie, text);
        EXPECT_LE(text.size(), kPrintedPerByte * m.bytes.size() + kPrintedBeside);
      }
    }
    const long long held = Peak();
    EXPECT_LE(held, kHeldPerByte * size + kHeldBeside);
    ASSERT_TRUE(movie.ok && movie.hasMemo);
    // Every item once in the chains, and the CSV's Field columns as many.
    EXPECT_EQ(ChainFields(movie.memo).size(), m.items);
  }
}

}  // namespace
}  // namespace avimemo_cli
