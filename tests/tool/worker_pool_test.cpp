// The worker pool: every input delivered once, in input order, one delivery
// at a time, on any number of threads; a delivery that returns false ends
// the batch.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "batch/worker_pool.h"

namespace avimemo_cli {
namespace {

// A walk over n paths "0" .. "n-1", from a list held whole.
struct Walk {
  // Each path is its own index in decimal, so a result can be checked against its place in the
  // order. No such files need to exist, since Recording takes the number from the path and opens
  // nothing.
  explicit Walk(size_t n) {
    auto list = std::make_shared<HeldList>();
    list->name = "list";
    for (size_t k = 0; k < n; ++k) list->paths.push_back(std::to_string(k));
    ListSource source;
    source.held = list;
    walk = std::make_unique<InputWalk>(std::vector<std::string>{}, std::vector<std::string>{"avi"},
                                       false, std::vector<ListSource>{source});
  }
  std::unique_ptr<InputWalk> walk;
};

// Make may run on several threads at once, so the set of thread ids it fills has a mutex. Deliver
// must never overlap itself, so its vectors have no lock and a counter checks that rule.
class Recording : public PoolJob {
 public:
  explicit Recording(size_t stopAfter = SIZE_MAX) : stopAfter_(stopAfter) {}

  void Make(Input& input, WorkerState&, Readers&, Outcome& outcome, std::string& text) override {
    // Uneven reads, so that the threads finish out of order.
    const unsigned n = static_cast<unsigned>(std::stoul(input.path));
    // Every seventh input is slowed, so 8 can be finished before 7. A pool that delivered in order
    // of completion would fail the order check.
    if (n % 7 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    makers_.Add(std::this_thread::get_id());
    outcome.count = n;
    text += "<" + input.path + ">";
  }

  bool Deliver(const Outcome& outcome, const char* text, size_t n) override {
    // A lone delivery raises the counter from 0 to 1, and one that overlaps it would see 2. The
    // counter is atomic so that the check itself is no data race.
    EXPECT_EQ(1, ++delivering_) << "two deliveries at once";
    delivered.push_back(outcome.count);
    texts.emplace_back(text, n);
    --delivering_;
    // The current delivery is already counted, so with a limit of 100 the hundredth returns false.
    return delivered.size() < stopAfter_;
  }

  std::vector<size_t> delivered;
  std::vector<std::string> texts;
  size_t Threads() const { return makers_.size(); }

 private:
  struct Ids {
    std::mutex mutex;
    std::set<std::thread::id> ids;
    void Add(std::thread::id id) {
      std::lock_guard<std::mutex> lock(mutex);
      ids.insert(id);
    }
    // There is no lock here, so this may be asked only once the pool has finished, as the tests
    // do.
    size_t size() const { return ids.size(); }
  };
  size_t stopAfter_;
  std::atomic<int> delivering_{0};
  Ids makers_;
};

TEST(WorkerPool, DeliversEveryInputOnceInOrderOneAtATime) {
  for (unsigned readers : {1u, 2u, 8u, 33u}) {
    for (bool callerReads : {true, false}) {
      for (size_t chunk : {size_t(1), kChunk}) {
        SCOPED_TRACE(std::to_string(readers) + " readers, chunk " + std::to_string(chunk) +
                     (callerReads ? ", the caller reads" : ""));
        Walk walk(1000);
        Recording job;
        const PoolRun run = RunPool(*walk.walk, readers, callerReads, chunk, job);
        EXPECT_EQ(readers, run.threads);
        EXPECT_FALSE(run.outOfMemory);
        ASSERT_EQ(1000u, job.delivered.size());
        for (size_t k = 0; k < 1000; ++k) {
          ASSERT_EQ(k, job.delivered[k]);
          ASSERT_EQ("<" + std::to_string(k) + ">", job.texts[k]);
        }
        // This is an upper bound because a thread may find the walk already drained by the others
        // and never make anything.
        EXPECT_LE(job.Threads(), readers);
      }
    }
  }
}

TEST(WorkerPool, OneReaderThatTheCallerIsStartsNoThread) {
  Walk walk(50);
  const std::thread::id caller = std::this_thread::get_id();
  struct OnCaller : Recording {
    std::thread::id caller;
    bool elsewhere = false;
    void Make(Input& input, WorkerState& state, Readers& readers, Outcome& outcome,
              std::string& text) override {
      // Once set, the flag stays set, so a single input made on another thread is enough to fail
      // the test.
      elsewhere = elsewhere || std::this_thread::get_id() != caller;
      Recording::Make(input, state, readers, outcome, text);
    }
  } onCaller;
  onCaller.caller = caller;
  EXPECT_EQ(1u, RunPool(*walk.walk, 1, true, kChunk, onCaller).threads);
  EXPECT_FALSE(onCaller.elsewhere);
  EXPECT_EQ(50u, onCaller.delivered.size());
}

TEST(WorkerPool, ADeliveryThatFailsEndsTheBatch) {
  for (unsigned readers : {1u, 8u}) {
    SCOPED_TRACE(readers);
    Walk walk(5000);
    Recording job(100);
    RunPool(*walk.walk, readers, true, kChunk, job);
    // The count is exact even with 8 readers: others may have made more results by then, but none
    // may be delivered after the refusal.
    EXPECT_EQ(100u, job.delivered.size());
  }
}

}  // namespace
}  // namespace avimemo_cli
