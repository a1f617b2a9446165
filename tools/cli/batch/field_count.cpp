#include "batch/field_count.h"

#include <new>

#include "batch/standard_input.h"
#include "batch/worker_pool.h"
#include "record/movie_values.h"
#include "platform/long_path.h"
#include "reading/failure_words.h"

namespace avimemo_cli {

namespace {

class FieldCount : public PoolJob {
 public:
  void Make(Input& input, WorkerState& state, Readers& readers, Outcome& outcome,
            std::string&) override {
    if (!input.error.empty()) return;
    for (;;) {
      try {
        if (input.standardInput) {
          // Read here once; the batch's pass takes the reading kept.
          outcome.count = BarcodeFieldCount(StandardInput().Reading(state.Reader()));
          break;
        }
        // Opened as the reading opens it, so that a path deeper than one
        // open reaches counts its fields too.
        LongPathFile file(input.path);
        // A pipe would give its bytes to this pass and none to the reading.
        if (!file.error().empty() || LookAtPath(file.name()).kind != PathKind::kFile) break;
        MovieReading movie;
        state.Reader().Read(file.name(), movie);
        outcome.count = BarcodeFieldCount(movie);
        break;
      } catch (const std::bad_alloc&) {
        // Again once another reader has given back what it held; else the
        // reading of this movie will find no memory either.
        if (!readers.WaitForOthers()) break;
      }
    }
    readers.DoneWaiting();
  }
  bool Deliver(const Outcome& outcome, const char*, size_t) override {
    if (outcome.count > most) most = outcome.count;
    return true;
  }
  size_t most = 0;
};

}  // namespace

size_t BarcodeFieldCount(const MovieReading& movie) {
  return movie.hasMemo ? ChainFields(movie.memo).size() : 0;
}

bool MostBarcodeFields(InputWalk& walk, unsigned jobs, size_t& most) {
  FieldCount count;
  const PoolRun run = RunPool(walk, jobs, true, kChunk, count);
  most = count.most;
  return !run.outOfMemory;
}

}  // namespace avimemo_cli
