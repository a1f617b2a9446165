#include "batch/worker_pool.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace avimemo_cli {

namespace {

// Workers are started only while this much memory is left for the reading
// itself; where the address space is limited (ulimit -v), more threads would
// leave the batch none.
constexpr size_t kHeadroom = 16 << 20;

// And this much more for each worker started: its buffers, and the texts of
// the inputs it has drawn.
constexpr size_t kPerWorker = 2 << 20;

// A worker's stack: a read needs a few KiB of it.  The platform's default
// (8 MiB under Linux) would make a thousand jobs take 8 GiB of address space.
constexpr size_t kWorkerStack = 1 << 20;

struct Chunk {
  size_t number = 0;
  std::vector<Input> inputs;
  std::vector<Outcome> outcomes;
  std::vector<size_t> ends;  // where each input's text ends in text
  std::string text;
  std::atomic<size_t> made{0};  // inputs made so far, published by the owner
  size_t delivered = 0;         // by whoever delivers
  bool finished = false;        // guarded by the pool's mutex
};

// Chunk k of the walk goes to slot k % ring and is drawn only once chunk
// k - window has been delivered (window: two for each thread, and two).  The right to deliver goes with the chunk
// that comes next (head_): its owner delivers each input as it makes it;
// whoever finishes that chunk, under the mutex, delivers the chunks after
// it that others finished meanwhile, and so passes the head on.
class Pool : public Readers {
 public:
  // The slots' lists are made now, whole: a worker that draws a chunk
  // asks for no memory but its texts'.
  Pool(InputWalk& inputs, PoolJob& job, size_t ring, size_t chunk)
      : inputs_(inputs), job_(job), chunk_(chunk), ring_(ring) {
    for (Chunk& c : ring_) {
      c.inputs.reserve(chunk_);
      c.outcomes.reserve(chunk_);
      c.ends.reserve(chunk_);
    }
  }

  // How far the readers may draw ahead of the delivered chunks: set once
  // the threads are started, before any of them draws.
  void Start(size_t window) {
    std::lock_guard<std::mutex> lock(mutex_);
    window_ = window < ring_.size() ? window : ring_.size();
    room_.notify_all();
  }

  void Work() {
    WorkerState state;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      room_.wait(lock, [&] { return window_ > 0; });
    }
    try {
      while (!stop_.load(std::memory_order_relaxed)) {
        std::vector<Input> drawn;
        size_t number = 0;
        if (!Draw(drawn, number)) break;
        Chunk& chunk = ring_[number % ring_.size()];
        {
          std::unique_lock<std::mutex> lock(mutex_);
          while (!stop_ && number >= head_.load() + window_) {
            GiveBackIfWanted(state);
            ++waiting_;
            room_.wait(lock);
            --waiting_;
          }
          if (stop_) break;
          chunk.number = number;
          chunk.finished = false;
        }
        chunk.inputs.clear();
        for (Input& input : drawn) chunk.inputs.push_back(std::move(input));
        chunk.outcomes.assign(chunk.inputs.size(), Outcome());
        chunk.ends.assign(chunk.inputs.size(), 0);
        chunk.text.clear();
        chunk.delivered = 0;
        chunk.made.store(0, std::memory_order_relaxed);
        Make(chunk, state);
        Finish(chunk);
        GiveBackIfWanted(state);
      }
    } catch (const std::exception&) {
      // Memory for the pool's own lists ran out: the batch cannot go on
      // with every input, and says so rather than lose one unsaid.
      std::lock_guard<std::mutex> lock(mutex_);
      outOfMemory_ = true;
      Stop();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    ++finishedWorkers_;
    ended_.notify_all();
  }

  // The calling thread while the others read.
  void Tick(unsigned workers) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (finishedWorkers_ < workers) {
      if (ended_.wait_for(lock, std::chrono::milliseconds(100),
                          [&] { return finishedWorkers_ >= workers; }))
        break;
      const size_t done = delivered_.load();
      lock.unlock();
      job_.Idle(done);
      lock.lock();
    }
  }

  void Stop() {
    stop_ = true;
    room_.notify_all();
  }
  bool outOfMemory() const { return outOfMemory_; }

  bool WaitForOthers() override {
    if (!waiter_) {
      // Behind the reader that waits already, if one does: meanwhile this
      // one reads nothing.
      reading_.fetch_sub(1);
      scarce_.lock();
      reading_.fetch_add(1);
      waiter_ = true;
      wanting_.fetch_add(1);
      {
        // The readers that wait for room give their buffers back now.
        std::lock_guard<std::mutex> lock(mutex_);
        room_.notify_all();
      }
    } else if (reading_.load() <= 1) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }

  void DoneWaiting() override {
    if (!waiter_) return;
    waiter_ = false;
    wanting_.fetch_sub(1);
    scarce_.unlock();
  }

 private:
  // A reader that waits for memory gets what the others' buffers held:
  // each gives its buffers back between chunks (they are made again when
  // next needed).
  void GiveBackIfWanted(WorkerState& state) {
    if (wanting_.load(std::memory_order_relaxed) > 0) {
      state.reader.reset();
      state.movie.reset();
    }
  }

  bool Draw(std::vector<Input>& drawn, size_t& number) {
    std::lock_guard<std::mutex> lock(walkMutex_);
    if (walkEnded_) return false;
    try {
      drawn.reserve(chunk_);
      for (Input input; drawn.size() < chunk_ && inputs_.Next(input);) drawn.push_back(std::move(input));
    } catch (const std::bad_alloc&) {
      std::lock_guard<std::mutex> stateLock(mutex_);
      outOfMemory_ = true;
      walkEnded_ = true;
    }
    if (drawn.size() < chunk_) walkEnded_ = true;
    if (drawn.empty()) return false;
    number = drawn_++;
    return true;
  }

  void Make(Chunk& chunk, WorkerState& state) {
    for (size_t k = 0; k < chunk.inputs.size(); ++k) {
      if (stop_.load(std::memory_order_relaxed)) break;
      reading_.fetch_add(1);
      job_.Make(chunk.inputs[k], state, *this, chunk.outcomes[k], chunk.text);
      reading_.fetch_sub(1);
      chunk.ends[k] = chunk.text.size();
      chunk.made.store(k + 1, std::memory_order_release);
      if (head_.load(std::memory_order_acquire) == chunk.number) DeliverMade(chunk);
    }
  }

  // Hands on what the chunk's owner has made and nobody delivered yet.
  void DeliverMade(Chunk& chunk) {
    const size_t made = chunk.made.load(std::memory_order_acquire);
    while (chunk.delivered < made && !stop_.load(std::memory_order_relaxed)) {
      const size_t k = chunk.delivered;
      const size_t begin = k == 0 ? 0 : chunk.ends[k - 1];
      // The workers that wait for room are sent home when the head next
      // moves (Finish).
      if (!job_.Deliver(chunk.outcomes[k], chunk.text.data() + begin, chunk.ends[k] - begin))
        stop_.store(true);
      ++chunk.delivered;
      delivered_.fetch_add(1, std::memory_order_relaxed);
    }
  }

  void Finish(Chunk& chunk) {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk.finished = true;
    if (head_.load() != chunk.number) return;
    // This thread holds the head: it delivers the rest of its chunk and
    // every finished one after it.
    for (Chunk* c = &chunk;;) {
      DeliverMade(*c);
      const size_t next = c->number + 1;
      head_.store(next, std::memory_order_release);
      if (waiting_ > 0) room_.notify_all();
      c = &ring_[next % ring_.size()];
      if (c->number != next || !c->finished) break;
    }
    if (stop_) room_.notify_all();
  }

  InputWalk& inputs_;
  PoolJob& job_;
  size_t window_ = 0;  // guarded by mutex_
  const size_t chunk_;
  std::vector<Chunk> ring_;

  std::mutex walkMutex_;  // guards inputs_, drawn_ and walkEnded_
  size_t drawn_ = 0;      // chunks drawn
  bool walkEnded_ = false;

  std::mutex mutex_;  // guards the chunks' finished and numbers, and below
  std::atomic<size_t> head_{0};
  std::atomic<bool> stop_{false};
  bool outOfMemory_ = false;
  unsigned waiting_ = 0;
  unsigned finishedWorkers_ = 0;
  std::condition_variable room_;   // the head moved on
  std::condition_variable ended_;  // a worker ended
  std::atomic<unsigned> reading_{0};
  std::mutex scarce_;  // held by the one reader that waits for the others
  static thread_local bool waiter_;  // this thread holds scarce_
  std::atomic<unsigned> wanting_{0};  // readers that wait for memory or a handle
  std::atomic<size_t> delivered_{0};
};

thread_local bool Pool::waiter_ = false;

}  // namespace

unsigned ProcessorCount() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
    return static_cast<unsigned>(CPU_COUNT(&set));
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? n : 1;
}

PoolRun RunPool(InputWalk& inputs, unsigned readers, bool callerReads, size_t chunk,
                PoolJob& job) {
  if (readers == 0) readers = 1;
  if (chunk == 0) chunk = 1;
  Pool pool(inputs, job, 2 * static_cast<size_t>(readers) + 2, chunk);
  PoolRun run;
  const unsigned wanted = callerReads ? readers - 1 : readers;
  std::vector<std::thread> workers;
  if (wanted > 0) {
#if defined(__GLIBC__)
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) == 0) {
      if (pthread_attr_setstacksize(&attributes, kWorkerStack) == 0)
        pthread_setattr_default_np(&attributes);
      pthread_attr_destroy(&attributes);
    }
#endif
    try {
      workers.reserve(wanted);
      // Held, untouched, while the workers start.
      std::unique_ptr<char[]> headroom(new char[kHeadroom]);
      std::vector<std::unique_ptr<char[]>> room;
      room.reserve(wanted);
      for (unsigned t = 0; t < wanted; ++t) {
        room.emplace_back(new char[kPerWorker]);
        workers.emplace_back([&pool] { pool.Work(); });
      }
    } catch (const std::system_error& e) {
      run.threadError = e.code().value();
    } catch (const std::bad_alloc&) {
      run.threadError = ENOMEM;
    }
  }
  const unsigned started = static_cast<unsigned>(workers.size());
  // Where no thread could be started, the calling one reads.
  const bool callerWorks = callerReads || started == 0;
  run.threads = started + (callerWorks ? 1 : 0);
  pool.Start(2 * static_cast<size_t>(run.threads) + 2);
  if (callerWorks)
    pool.Work();
  else
    pool.Tick(started);
  for (std::thread& w : workers) w.join();
  run.outOfMemory = pool.outOfMemory();
  return run;
}

}  // namespace avimemo_cli
