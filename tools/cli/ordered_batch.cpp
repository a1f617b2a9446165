#include "ordered_batch.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "read_movie.h"

namespace avimemo_cli {

namespace {

// scratch: the worker's buffers, made when it first reads a movie.
MovieInfo ReadInput(const Input& input, std::unique_ptr<MemoScratch>& scratch) {
  if (input.error.empty()) {
    if (!scratch) scratch = std::make_unique<MemoScratch>();
    return ReadMovie(input.path, *scratch);
  }
  MovieInfo movie;
  movie.path = input.path;
  movie.error = input.error;
  movie.folder = input.folder;
  return movie;
}

}  // namespace

void ReadInOrder(const std::vector<Input>& inputs, unsigned jobs,
                 const std::function<void(MovieInfo&)>& deliver,
                 const std::function<void(size_t delivered)>& idle) {
  const size_t total = inputs.size();
  // A single input is read on this thread.  More are read by the workers,
  // even with one job, so that this thread can keep the progress line going
  // while a slow file is read.
  if (total <= 1) {
    std::unique_ptr<MemoScratch> scratch;
    for (size_t k = 0; k < total; ++k) {
      MovieInfo movie = ReadInput(inputs[k], scratch);
      deliver(movie);
      idle(k + 1);
    }
    return;
  }

  const size_t window = 16 * static_cast<size_t>(jobs);  // results read ahead at most
  std::vector<std::unique_ptr<MovieInfo>> slots(total);
  std::mutex mutex;
  std::condition_variable ready;   // a slot was filled
  std::condition_variable moved;   // the next slot to deliver moved on
  size_t next = 0;                 // next input to read
  size_t delivered = 0;

  auto work = [&] {
    std::unique_ptr<MemoScratch> scratch;
    for (;;) {
      size_t k;
      {
        std::unique_lock<std::mutex> lock(mutex);
        moved.wait(lock, [&] { return next >= total || next < delivered + window; });
        if (next >= total) return;
        k = next++;
      }
      auto movie = std::make_unique<MovieInfo>(ReadInput(inputs[k], scratch));
      {
        std::lock_guard<std::mutex> lock(mutex);
        slots[k] = std::move(movie);
      }
      ready.notify_all();
    }
  };

  std::vector<std::thread> workers;
  const size_t count = jobs < total ? jobs : total;
  for (size_t t = 0; t < count; ++t) workers.emplace_back(work);

  while (delivered < total) {
    std::unique_ptr<MovieInfo> movie;
    {
      std::unique_lock<std::mutex> lock(mutex);
      while (!slots[delivered]) {
        if (!ready.wait_for(lock, std::chrono::milliseconds(100),
                            [&] { return slots[delivered] != nullptr; })) {
          const size_t done = delivered;
          lock.unlock();
          idle(done);
          lock.lock();
        }
      }
      movie = std::move(slots[delivered]);
    }
    deliver(*movie);
    {
      std::lock_guard<std::mutex> lock(mutex);
      ++delivered;
    }
    moved.notify_all();
    idle(delivered);
  }
  for (std::thread& w : workers) w.join();
}

}  // namespace avimemo_cli
