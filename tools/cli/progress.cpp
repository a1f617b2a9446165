/*
 * Keeps one status line on standard error, redrawn in place and timed from construction by a
 * steady clock.
 */
#include "progress.h"

#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace avimemo_cli {

bool IsTerminal(int fd) {
#if defined(_WIN32)
  return _isatty(fd) != 0;
#else
  return isatty(fd) != 0;
#endif
}

Progress::Progress(size_t total, bool enabled)
    : total_(total), enabled_(enabled), start_(Clock::now()), lastDraw_(start_) {}

void Progress::Update(size_t done) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  if (now - start_ < std::chrono::seconds(1)) return;
  // The final count skips the 100 ms gap, so the line can end at total/total.
  if (shown_ && now - lastDraw_ < std::chrono::milliseconds(100) && done != total_) return;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // The closing escape erases what a longer earlier line left.
  std::fprintf(stderr, "\ravimemo: %zu/%zu files, %.0f files/s\x1b[K", done, total_,
               seconds > 0 ? done / seconds : 0.0);
  std::fflush(stderr);
  shown_ = true;
  lastDraw_ = now;
}

void Progress::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  // Lets the next Update redraw without the 100 ms wait.
  shown_ = false;
}

}  // namespace avimemo_cli
