// The progress line on standard error during a long batch.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

namespace avimemo_cli {

// The line for a terminal `columns` wide: the widest of
//   "avimemo: 12/345 files, 67 files/s", "12/345 files, 67 files/s",
//   "12/345 files", "12/345"
// that fits in columns - 1 (the last column stays free, so that no terminal
// wraps the line), else the last one cut to fit.  total 0: not known yet,
// and the forms have no "/345".
std::string ProgressText(size_t done, size_t total, double filesPerSecond, unsigned columns);

class Progress {
 public:
  // enabled: standard error is a terminal and -q was not given.  Then the
  // line follows the terminal's width as it changes (SIGWINCH), and Ctrl-C
  // (SIGINT) removes it before the signal ends the process as usual.
  // total: the number of inputs, 0 while not known.
  Progress(size_t total, bool enabled);
  ~Progress();

  // May be called from any thread, once the walk has been counted.
  void SetTotal(size_t total) { total_.store(total); }

  // Redraws the line at most ten times a second, and not before the batch
  // has run for a second: a short batch shows none.  Update and Clear may
  // be called from several threads.
  void Update(size_t done);

  // Removes the line, so that other output can be written on its place.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::atomic<size_t> total_;
  bool enabled_;
  std::mutex mutex_;  // guards what follows
  bool shown_ = false;
  unsigned columns_ = 80;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

bool IsTerminal(int fd);

}  // namespace avimemo_cli
