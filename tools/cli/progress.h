// The progress line on standard error during a long batch.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace avimemo_cli {

class Progress {
 public:
  // enabled: standard error is a terminal and -q was not given.
  Progress(size_t total, bool enabled);

  // Redraws the line at most ten times a second, and not before the batch
  // has run for a second: a short batch shows none.
  void Update(size_t done);

  // Removes the line, so that other output can be written on its place.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  size_t total_;
  bool enabled_;
  bool shown_ = false;
  Clock::time_point start_;
  Clock::time_point lastDraw_;
};

bool IsTerminal(int fd);

}  // namespace avimemo_cli
