// read_many(): movies read on worker threads, handed back in the order of
// their paths, the paths drawn from any Python iterator as the reading goes.
#pragma once

#include <pybind11/pybind11.h>
#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "movie_json.h"

namespace avimemo_python {

// The iterator that read_many() returns.  At most `window` paths are drawn
// ahead of the object handed out last (4 a job, 16 at least), so a batch
// of any length holds no more than those; workers are started as paths
// wait for them, up to `jobs`, and read without the GIL.  Safe to share
// between Python threads: each object goes to one of them.
class MovieBatch {
 public:
  MovieBatch(pybind11::object paths, unsigned jobs);
  ~MovieBatch();
  MovieBatch(const MovieBatch&) = delete;
  MovieBatch& operator=(const MovieBatch&) = delete;

  // The next movie's dict; throws pybind11::stop_iteration at the end, and
  // what the paths' iterator raised (or the TypeError of a path that is
  // none) in its place in the order.  RuntimeError in a forked child.
  pybind11::object Next();

 private:
  struct Slot {
    std::string path;  // the worker's
    MovieJson reading;
    bool outOfMemory = false;
    bool done = false;
  };

  void Draw();  // with the GIL and turn_ held
  void StartWorker();
  void Work();
  static void Read(Slot& slot);
  void StopWorkers();

  // The process that made the batch: a child forked from it has none of
  // its workers (and maybe a lock one of them held), so it may not go on.
  const pid_t owner_;
  pybind11::object paths_;  // the iterator, drawn with the GIL held
  const unsigned jobs_;
  const size_t window_;
  std::vector<pybind11::object> given_;  // each slot's path as given; GIL held
  pybind11::object raised_;             // what drawing raised, in its place
  bool drawnAll_ = false;

  std::mutex turn_;  // one Python thread in Next at a time

  std::mutex mutex_;  // guards what follows, and the slots' readings
  std::condition_variable work_;  // a path waits for a worker, or stop
  std::condition_variable done_;  // the slot at head_ was read
  std::vector<Slot> ring_;
  size_t head_ = 0;   // the next to hand out
  size_t drawn_ = 0;  // paths in the ring so far
  size_t taken_ = 0;  // paths a worker took
  unsigned idle_ = 0;
  bool stop_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace avimemo_python
