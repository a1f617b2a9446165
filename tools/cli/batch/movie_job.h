// The batch's job for each input: read the movie and put it into words.
#pragma once

#include <functional>
#include <string>

#include "batch/worker_pool.h"
#include "formats/report_format.h"
#include "reading/movie_reading.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

// Reads the input's movie.  A reader that finds no file handle or no memory
// free waits a moment and reads again while another reader is at work;
// when none is, the movie is "too many open files" or "out of memory".
// Never throws.  movie: the worker's, filled anew.
void ReadInput(const Input& input, MovieReader& reader, Readers& readers, MovieReading& movie);

// The outcome of a movie that was read or not, for the batch's summary.
void Summarize(const MovieReading& movie, const Input& input, Outcome& outcome);

// Reads each input and has the format put it into words, on the pool's
// threads; deliver writes each one's text in input order.
class MovieJob : public PoolJob {
 public:
  using Deliverer = std::function<bool(const Outcome&, const char*, size_t)>;
  using Idler = std::function<void(size_t)>;
  MovieJob(const ReportFormat& format, Deliverer deliver, Idler idle)
      : format_(format), deliver_(std::move(deliver)), idle_(std::move(idle)) {}

  void Make(Input& input, WorkerState& state, Readers& readers, Outcome& outcome,
            std::string& text) override;
  bool Deliver(const Outcome& outcome, const char* text, size_t n) override {
    return deliver_(outcome, text, n);
  }
  void Idle(size_t delivered) override {
    if (idle_) idle_(delivered);
  }

 private:
  const ReportFormat& format_;
  Deliverer deliver_;
  Idler idle_;
};

}  // namespace avimemo_cli
