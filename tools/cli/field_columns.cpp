/*
 * Finds the largest number of barcode fields in a batch by reading its movies ahead of the output.
 * The threads draw input indexes from one shared counter and raise one shared maximum, which is
 * returned once all have joined.
 */
#include "field_columns.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>

#include "failure_reason.h"
#include "memo_reader.h"
#include "report_values.h"

namespace avimemo_cli {

size_t BarcodeFieldCount(const MovieInfo& movie) {
  return movie.hasMemo ? ChainFields(movie.memo).size() : 0;
}

size_t MostBarcodeFields(const std::vector<Input>& inputs, unsigned jobs) {
  std::atomic<size_t> next{0};
  std::atomic<size_t> most{0};
  auto work = [&] {
    std::unique_ptr<MemoScratch> scratch;
    for (size_t k = next++; k < inputs.size(); k = next++) {
      const Input& input = inputs[k];
      // A pipe would give its bytes to this pass and none to the reading.
      if (!input.error.empty() || LookAtPath(NativePath(input.path)).kind != PathKind::File)
        continue;
      if (!scratch) scratch = std::make_unique<MemoScratch>();
      MovieInfo movie;
      ReadMemo(input.path, *scratch, movie);
      const size_t fields = BarcodeFieldCount(movie);
      size_t seen = most.load();
      // A failed exchange loads the current maximum into seen: with 5 fields against 3, another
      // thread's 7 ends the loop.
      while (fields > seen && !most.compare_exchange_weak(seen, fields)) {
      }
    }
  };
  std::vector<std::thread> helpers;
  const size_t wanted = jobs < inputs.size() ? jobs : inputs.size();
  // The calling thread works too, so 8 jobs and 3 inputs start 2 helpers.
  for (size_t t = 1; t < wanted; ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // the threads that started, and this one, do the work
    }
  }
  work();
  for (std::thread& h : helpers) h.join();
  return most.load();
}

}  // namespace avimemo_cli
