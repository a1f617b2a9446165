#include "movie_batch.h"

#include <unistd.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "movie_object.h"
#include "path_arg.h"

namespace avimemo_python {

namespace py = pybind11;

namespace {

// The error of drawing a path, kept to be raised in the path's place.
py::object FetchError() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  PyErr_Fetch(&type, &value, &traceback);
  PyErr_NormalizeException(&type, &value, &traceback);
  if (value != nullptr && traceback != nullptr) PyException_SetTraceback(value, traceback);
  Py_XDECREF(type);
  Py_XDECREF(traceback);
  return py::reinterpret_steal<py::object>(value);
}

// As the tool gives it: no memory for the reading of this movie.
py::object OutOfMemory(py::handle given) {
  py::dict dict;
  dict["SourceFile"] = given;
  dict["Error"] = "out of memory";
  return std::move(dict);
}

}  // namespace

MovieBatch::MovieBatch(py::object paths, unsigned jobs)
    : owner_(getpid()),
      paths_(py::iter(paths)),
      jobs_(std::max(jobs, 1u)),
      window_(std::max<size_t>(16, 4 * static_cast<size_t>(jobs_))),
      given_(window_),
      ring_(window_) {}

MovieBatch::~MovieBatch() { StopWorkers(); }

void MovieBatch::StopWorkers() {
  if (getpid() != owner_) {
    // A forked child: the workers are the parent's, and their lock may be
    // held for good.  Their handles are left as they are, never joined.
    static_cast<void>(new std::vector<std::thread>(std::move(workers_)));
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  if (workers_.empty()) return;
  // They finish the reading they are in; none needs the GIL for it.
  if (PyGILState_Check()) {
    py::gil_scoped_release nogil;
    for (std::thread& w : workers_) w.join();
  } else {
    for (std::thread& w : workers_) w.join();
  }
  workers_.clear();
}

void MovieBatch::Draw() {
  while (!drawnAll_ && drawn_ - head_ < window_) {
    py::object item = py::reinterpret_steal<py::object>(PyIter_Next(paths_.ptr()));
    PathArg path;
    if (item) {
      try {
        path = TakePath(item);
      } catch (py::error_already_set& e) {
        e.restore();
        item = py::object();
      }
    }
    if (!item) {
      if (PyErr_Occurred()) raised_ = FetchError();
      drawnAll_ = true;
      paths_ = py::none();  // a generator's frame goes now, not with the batch
      break;
    }
    const size_t at = drawn_ % window_;
    ring_[at].path = std::move(path.bytes);
    given_[at] = std::move(path.given);
    bool start;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++drawn_;
      start = workers_.size() < jobs_ && drawn_ - taken_ > idle_;
      if (start) ++idle_;  // the new worker, not reading yet
    }
    if (start) {
      StartWorker();
    } else {
      work_.notify_one();
    }
  }
}

void MovieBatch::StartWorker() {
  try {
    workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // No more threads: those there are read on, and without any the
    // caller's thread reads (Next).
    std::lock_guard<std::mutex> lock(mutex_);
    --idle_;
  }
}

void MovieBatch::Read(Slot& slot) {
  try {
    slot.reading = ReadMovieJson(slot.path);
    slot.outOfMemory = false;
  } catch (const std::bad_alloc&) {
    slot.reading = MovieJson();
    slot.outOfMemory = true;
  }
}

void MovieBatch::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || taken_ < drawn_; });
    if (stop_) return;
    const size_t number = taken_++;
    --idle_;
    Slot& slot = ring_[number % window_];
    lock.unlock();
    Read(slot);
    lock.lock();
    ++idle_;
    slot.done = true;
    if (number == head_) done_.notify_one();
  }
}

py::object MovieBatch::Next() {
  if (getpid() != owner_)
    throw std::runtime_error("a read_many() iterator cannot go on in a forked process");
  std::unique_lock<std::mutex> turn(turn_, std::try_to_lock);
  if (!turn.owns_lock()) {
    py::gil_scoped_release nogil;
    turn.lock();
  }
  Draw();
  if (head_ == drawn_) {
    if (raised_) {
      py::object error = std::move(raised_);
      PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
      throw py::error_already_set();
    }
    throw py::stop_iteration();
  }
  const size_t at = head_ % window_;
  Slot& slot = ring_[at];
  bool ready;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ready = slot.done;
  }
  if (!ready) {
    py::gil_scoped_release nogil;  // taken back after the lock is let go
    std::unique_lock<std::mutex> lock(mutex_);
    if (workers_.empty() && taken_ == head_) {
      // No worker could be started: this thread reads.
      ++taken_;
      lock.unlock();
      Read(slot);
      lock.lock();
      slot.done = true;
    }
    done_.wait(lock, [&slot] { return slot.done; });
  }
  MovieJson reading = std::move(slot.reading);
  const bool outOfMemory = slot.outOfMemory;
  py::object given = std::move(given_[at]);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slot.done = false;
    ++head_;
  }
  if (outOfMemory) return OutOfMemory(given);
  return MovieDict(reading, given);
}

}  // namespace avimemo_python
