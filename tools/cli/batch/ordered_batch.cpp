#include "batch/ordered_batch.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_handles.h"
#include "platform/long_path.h"
#include "reading/read_movie.h"

namespace avimemo_cli {

namespace {

// Short enough to need no allocation: it is given when memory ran out.
const char kOutOfMemory[] = "out of memory";

// Workers are started only while this much memory is left for the reading
// itself; where the address space is limited (ulimit -v), more threads would
// leave the batch none.
constexpr size_t kHeadroom = 16 << 20;

// A worker's stack: a read needs a few KiB of it.  The platform's default
// (8 MiB under Linux) would make a thousand jobs take 8 GiB of address space.
constexpr size_t kWorkerStack = 1 << 20;

// Whether memory is short now: a failed read may have failed for want of it.
bool OutOfMemory() {
  void* probe = std::malloc(1 << 20);
  std::free(probe);
  return probe == nullptr;
}

// The readers' buffers, passed from one read to the next: there are only as
// many as reads ran at once, not one a job.
class ScratchPool {
 public:
  // Takes a spare one or makes one (which may throw std::bad_alloc), and
  // gives it back when it goes.
  class Lease {
   public:
    explicit Lease(ScratchPool& pool) : pool_(pool), scratch_(pool.Take()) {}
    ~Lease() { pool_.Give(std::move(scratch_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    MemoScratch& get() { return *scratch_; }

   private:
    ScratchPool& pool_;
    std::unique_ptr<MemoScratch> scratch_;
  };

  explicit ScratchPool(size_t most) { spare_.reserve(most); }

 private:
  std::unique_ptr<MemoScratch> Take() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!spare_.empty()) {
        std::unique_ptr<MemoScratch> scratch = std::move(spare_.back());
        spare_.pop_back();
        return scratch;
      }
    }
    return std::make_unique<MemoScratch>();
  }
  void Give(std::unique_ptr<MemoScratch> scratch) {
    std::lock_guard<std::mutex> lock(mutex_);
    spare_.push_back(std::move(scratch));  // within the room reserved
  }

  std::mutex mutex_;
  std::vector<std::unique_ptr<MemoScratch>> spare_;
};

// What a read lacked, that other readers give back when they finish.
enum class Shortage { None, FileHandles, Memory };

// Reads the input's movie into result (all but its path).
void ReadInput(const Input& input, ScratchPool& scratches, BatchResult& result,
               Shortage& shortage) {
  shortage = Shortage::None;
  result = BatchResult();
  result.folder = input.folder;
  result.list = input.list;
  MovieInfo& movie = result.movie;
  try {
    if (!input.error.empty()) {
      movie.error = input.error;
      return;
    }
    LongPathFile file(input.path);
    if (!file.error().empty()) {
      movie.error = file.error();
    } else {
      ScratchPool::Lease scratch(scratches);
      movie = ReadMovie(file.name(), scratch.get());
    }
  } catch (const std::bad_alloc&) {
    movie = MovieInfo();
    movie.error = kOutOfMemory;
    shortage = Shortage::Memory;
    return;
  }
  if (movie.ok) return;
  if (OutOfFileHandles())
    shortage = Shortage::FileHandles;
  else if (OutOfMemory())
    shortage = Shortage::Memory;
}

// The state the workers and the delivering thread share.  Results wait in a
// ring of `window` slots: input number k goes to slot k % window, and no
// input is drawn from the walk before the one `window` places before it has
// been delivered.  No thread is woken for nothing: the delivering thread
// waits for the slot it delivers next, which only that slot's worker
// signals, and takes every slot filled after it at once.
//
// A full ring means that the readers are ahead of the delivering thread, the
// one part of the batch that cannot be shared.  Workers that find it full
// park, and once a quarter of it is free again only as many come back as
// there are processors beside the delivering thread: more would only take
// processor time from it.  While the ring is not full, every job reads, so
// that jobs beyond the processor count still overlap slow reads.
class Batch {
 public:
  Batch(InputWalk& inputs, size_t window, unsigned jobs, unsigned processors)
      : inputs_(inputs),
        window_(window),
        refill_(window / 4),
        awake_(processors > 1 ? processors - 1 : 1),
        scratches_(jobs),
        ring_(window) {}

  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++active_;
    for (;;) {
      while (!stop_ && !exhausted_ && reserved_ >= delivered_ + window_) {
        --active_;
        ++parked_;
        room_.wait(lock, [&] { return stop_ || exhausted_ || calls_ > 0; });
        if (calls_ > 0) --calls_;
        --parked_;
        ++active_;
      }
      if (stop_ || exhausted_) break;
      ++reserved_;
      ++reading_;
      lock.unlock();

      Input input;
      size_t number = 0;
      bool got = false, failed = false;
      {
        std::lock_guard<std::mutex> walkLock(walkMutex_);
        try {
          got = !walkEnded_ && inputs_.Next(input);
        } catch (const std::bad_alloc&) {
          failed = true;  // the walk cannot go on
        }
        walkEnded_ = !got;
        number = got ? drawn_++ : drawn_;
      }
      BatchResult result;
      if (got) Read(input, result);
      lock.lock();
      --reading_;
      ++readsDone_;
      if (waitingForRead_ > 0) readDone_.notify_all();
      if (!got) {
        if (failed) outOfMemory_ = true;
        if (!exhausted_) {
          exhausted_ = true;
          total_ = number;
          room_.notify_all();
          next_.notify_one();
        }
        break;
      }
      Slot& slot = ring_[number % window_];
      slot.result = std::move(result);
      slot.filled = true;
      if (number == delivered_) next_.notify_one();
    }
    --active_;
  }

  // Delivers in order until the walk is exhausted and every input delivered,
  // or deliver returns false.
  void Deliver(const std::function<bool(BatchResult&)>& deliver,
               const std::function<void(size_t)>& idle) {
    std::vector<BatchResult> ready;
    ready.reserve(window_);
    std::unique_lock<std::mutex> lock(mutex_);
    for (bool more = true; more;) {
      const auto headFilled = [&] { return ring_[delivered_ % window_].filled; };
      const auto allDelivered = [&] { return exhausted_ && delivered_ == total_; };
      if (!next_.wait_for(lock, std::chrono::milliseconds(100),
                          [&] { return headFilled() || allDelivered(); })) {
        const size_t done = delivered_;
        lock.unlock();
        idle(done);
        lock.lock();
        continue;
      }
      if (allDelivered()) break;
      // The slots stay reserved until delivered_ moves past them.
      for (size_t k = delivered_; ready.size() < window_ && ring_[k % window_].filled; ++k) {
        Slot& slot = ring_[k % window_];
        ready.push_back(std::move(slot.result));
        slot.filled = false;
      }
      lock.unlock();
      size_t handed = 0;
      while (more && handed < ready.size()) more = deliver(ready[handed++]);
      ready.clear();
      lock.lock();
      delivered_ += handed;
      if (parked_ > calls_ && reserved_ + refill_ <= delivered_ + window_) CallParked();
      const size_t done = delivered_;
      lock.unlock();
      idle(done);
      lock.lock();
    }
  }

  // Reads on the calling thread alone, for when no worker could be started.
  void ReadHere(const std::function<bool(BatchResult&)>& deliver,
                const std::function<void(size_t)>& idle) {
    reading_ = 1;  // the only reader
    Input input;
    BatchResult result;
    for (size_t done = 0;;) {
      try {
        if (!inputs_.Next(input)) return;
      } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        return;
      }
      Read(input, result);
      if (!deliver(result)) return;
      idle(++done);
    }
  }

  // Sends every worker home: they finish the read they are in and draw no
  // more.
  void Stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    room_.notify_all();
    readDone_.notify_all();
  }

  // The walk ran out of memory: the batch ended before its inputs did.
  bool outOfMemory() {
    std::lock_guard<std::mutex> lock(mutex_);
    return outOfMemory_;
  }

 private:
  struct Slot {
    BatchResult result;
    bool filled = false;
  };

  // Wakes parked workers until as many are awake as there are processors
  // for them.
  void CallParked() {
    while (parked_ > calls_ && active_ + calls_ < awake_) {
      ++calls_;
      room_.notify_one();
    }
  }

  // Reads one input into result, as one of reading_.  A reader that finds
  // no file handle or no memory free waits until another reader has
  // finished, then tries again; when no other is reading, the file is not
  // read for that reason.
  void Read(Input& input, BatchResult& result) {
    for (;;) {
      Shortage shortage;
      ReadInput(input, scratches_, result, shortage);
      if (shortage == Shortage::None) break;
      std::unique_lock<std::mutex> lock(mutex_);
      if (reading_ == 1 || stop_) {
        if (shortage == Shortage::FileHandles)
          result.movie.error = "too many open files";
        else
          result.movie.error = kOutOfMemory;
        break;
      }
      const size_t seen = readsDone_;
      --reading_;
      ++waitingForRead_;
      readDone_.wait(lock, [&] { return readsDone_ != seen || stop_; });
      --waitingForRead_;
      ++reading_;
    }
    result.movie.path = std::move(input.path);
  }

  InputWalk& inputs_;
  const size_t window_;
  const size_t refill_;
  const unsigned awake_;
  ScratchPool scratches_;

  std::mutex walkMutex_;  // guards inputs_, drawn_ and walkEnded_
  size_t drawn_ = 0;      // inputs drawn from the walk
  bool walkEnded_ = false;

  std::mutex mutex_;  // guards everything below
  std::vector<Slot> ring_;
  size_t reserved_ = 0;  // inputs drawn or about to be
  size_t delivered_ = 0;
  bool exhausted_ = false;
  size_t total_ = 0;  // the inputs of the whole walk, once exhausted_
  bool stop_ = false;
  bool outOfMemory_ = false;
  unsigned active_ = 0;  // workers not parked
  unsigned parked_ = 0;  // workers waiting for room in the ring
  unsigned calls_ = 0;   // parked workers woken and not yet up
  unsigned reading_ = 0;  // workers drawing or reading an input
  size_t readsDone_ = 0;
  unsigned waitingForRead_ = 0;
  std::condition_variable room_;      // parked workers are called
  std::condition_variable next_;      // the slot to deliver next was filled
  std::condition_variable readDone_;  // a reader finished
};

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

BatchRun ReadInOrder(InputWalk& inputs, unsigned jobs,
                     const std::function<bool(BatchResult&)>& deliver,
                     const std::function<void(size_t delivered)>& idle) {
  const size_t window = jobs < 4 ? 16 : 4 * static_cast<size_t>(jobs);
  Batch batch(inputs, window, jobs > 0 ? jobs : 1, ProcessorCount());
  BatchRun run;
  std::vector<std::thread> workers;
  workers.reserve(jobs);
#if defined(__GLIBC__)
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) == 0) {
    if (pthread_attr_setstacksize(&attributes, kWorkerStack) == 0)
      pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
  }
#endif
  // Held, untouched, while the workers start.
  std::unique_ptr<char[]> headroom(jobs > 0 ? new (std::nothrow) char[kHeadroom] : nullptr);
  if (jobs > 0 && !headroom) run.threadError = ENOMEM;
  for (unsigned t = 0; headroom && t < jobs; ++t) {
    try {
      workers.emplace_back([&batch] { batch.Work(); });
    } catch (const std::system_error& e) {
      run.threadError = e.code().value();
      break;
    } catch (const std::bad_alloc&) {
      run.threadError = ENOMEM;
      break;
    }
  }
  headroom.reset();
  run.threads = static_cast<unsigned>(workers.size());
  try {
    if (workers.empty())
      batch.ReadHere(deliver, idle);
    else
      batch.Deliver(deliver, idle);
  } catch (...) {
    batch.Stop();
    for (std::thread& w : workers) w.join();
    throw;
  }
  batch.Stop();
  for (std::thread& w : workers) w.join();
  run.outOfMemory = batch.outOfMemory();
  return run;
}

}  // namespace avimemo_cli
