#include "batch/field_columns.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "reading/failure_reason.h"
#include "platform/long_path.h"
#include "reading/memo_reader.h"
#include "fields/movie_values.h"

namespace avimemo_cli {

size_t BarcodeFieldCount(const MovieInfo& movie) {
  return movie.hasMemo ? ChainFields(movie.memo).size() : 0;
}

size_t MostBarcodeFields(InputWalk& walk, unsigned jobs) {
  std::mutex walking;
  std::atomic<size_t> most{0};
  auto next = [&](Input& input) {
    std::lock_guard<std::mutex> lock(walking);
    return walk.Next(input);
  };
  auto work = [&] {
    std::unique_ptr<MemoScratch> scratch;
    for (Input input; next(input);) {
      if (!input.error.empty()) continue;
      // Opened as the reading opens it, so that a path deeper than one open
      // reaches counts its fields too.
      LongPathFile file(input.path);
      // A pipe would give its bytes to this pass and none to the reading.
      if (!file.error().empty() || LookAtPath(NativePath(file.name())).kind != PathKind::File)
        continue;
      if (!scratch) scratch = std::make_unique<MemoScratch>();
      MovieInfo movie;
      ReadMemo(file.name(), *scratch, movie);
      const size_t fields = BarcodeFieldCount(movie);
      size_t seen = most.load();
      while (fields > seen && !most.compare_exchange_weak(seen, fields)) {
      }
    }
  };
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < jobs; ++t) {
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
