/*
 * Keeps a one-line counter on standard error while a batch runs. An enabled Progress notes its
 * start time and installs the signal handlers; Update then rewrites the line in place and Clear
 * erases it, both under one mutex. The handlers cannot take that mutex, so they share two atomic
 * flags with the drawing code: one says that a line may be on screen, the other that the width
 * must be asked for again.
 */
#include "batch/progress.h"

#include <csignal>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace avimemo_cli {

namespace {

constexpr unsigned kAssumedColumns = 80;  // when the terminal does not say
const char kClearLine[] = "\r\x1b[K";

// Shared with the signal handlers, which may run on any thread.
std::atomic<bool> gLineShown{false};
// Starts true, so that the first draw asks for the width.
std::atomic<bool> gResized{true};

// Goes past stdio, whose locks and buffers must not be touched from a signal handler.
void WriteError(const char* bytes, size_t n) {
#if defined(_WIN32)
  _write(2, bytes, static_cast<unsigned>(n));
#else
  ssize_t ignored = write(2, bytes, n);
  (void)ignored;
#endif
}

extern "C" void OnInterrupt(int signal) {
  if (gLineShown.load()) WriteError(kClearLine, sizeof kClearLine - 1);
#if defined(_WIN32)
  std::signal(signal, SIG_DFL);
#endif
  // The handler was reset to the default on entry; the signal, held back
  // until the handler returns, then ends the process as it would have.
  std::raise(signal);
}

#if !defined(_WIN32)
extern "C" void OnResize(int) { gResized.store(true); }
#endif

void CatchSignals() {
#if defined(_WIN32)
  // signal returns the handler it replaced: if SIGINT was ignored before, ignoring is put back.
  if (std::signal(SIGINT, OnInterrupt) == SIG_IGN) std::signal(SIGINT, SIG_IGN);
#else
  // A SIGINT ignored from the start (a job the shell runs in the background)
  // stays ignored.
  struct sigaction interrupt = {}, before = {};
  interrupt.sa_handler = OnInterrupt;
  interrupt.sa_flags = SA_RESETHAND;
  sigemptyset(&interrupt.sa_mask);
  if (sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
    sigaction(SIGINT, &interrupt, nullptr);
  struct sigaction resize = {};
  resize.sa_handler = OnResize;
  // A system call that a resize interrupts is resumed where possible, rather than failing with
  // EINTR.
  resize.sa_flags = SA_RESTART;
  sigemptyset(&resize.sa_mask);
  sigaction(SIGWINCH, &resize, nullptr);
#endif
}

unsigned TerminalColumns() {
#if defined(_WIN32)
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
    return static_cast<unsigned>(info.srWindow.Right - info.srWindow.Left + 1);
#else
  struct winsize size;
  if (ioctl(2, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  return kAssumedColumns;
}

}  // namespace

bool IsTerminal(int fd) {
#if defined(_WIN32)
  return _isatty(fd) != 0;
#else
  return isatty(fd) != 0;
#endif
}

std::string ProgressText(size_t done, size_t total, double filesPerSecond, unsigned columns) {
  const std::string count =
      total > 0 ? std::to_string(done) + "/" + std::to_string(total) : std::to_string(done);
  char rate[48];
  std::snprintf(rate, sizeof rate, ", %.0f files/s", filesPerSecond);
  const std::string forms[] = {"avimemo: " + count + " files" + rate, count + " files" + rate,
                               count + " files", count};
  // For 12 of 345 at 67 files/s and 20 columns, room is 19: the forms of 33 and 24 characters are
  // too long, and "12/345 files" is returned.
  const size_t room = columns > 0 ? columns - 1 : 0;
  for (const std::string& form : forms)
    if (form.size() <= room) return form;
  // With 5 columns "12/345" becomes "12/3"; with 0 or 1 the text is empty.
  return count.substr(0, room);
}

Progress::Progress(size_t total, bool enabled)
    : total_(total), enabled_(enabled), start_(Clock::now()), lastDraw_(start_) {
  if (enabled_) CatchSignals();
}

Progress::~Progress() { Clear(); }

void Progress::Update(size_t done) {
  if (!enabled_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const Clock::time_point now = Clock::now();
  if (now - start_ < std::chrono::seconds(1)) return;
  const size_t total = total_.load();
  // The final count is drawn even within 100 ms of the last draw.
  if (shown_ && now - lastDraw_ < std::chrono::milliseconds(100) && done != total) return;
#if defined(_WIN32)
  columns_ = TerminalColumns();  // no signal says when a console is resized
#else
  // The flag is cleared before the width is read, so a resize in between is seen at the next draw.
  if (gResized.exchange(false)) columns_ = TerminalColumns();
#endif
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const std::string text = ProgressText(done, total, seconds > 0 ? done / seconds : 0.0, columns_);
  // Set before the write, so that an interrupt in the middle of it still erases the line.
  gLineShown.store(true);
  std::fprintf(stderr, "\r%s\x1b[K", text.c_str());
  std::fflush(stderr);
  shown_ = true;
  lastDraw_ = now;
}

void Progress::Clear() {
  if (!enabled_) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!shown_) return;
  std::fputs(kClearLine, stderr);
  std::fflush(stderr);
  // Lowered only once the line is gone, for the same reason.
  gLineShown.store(false);
  shown_ = false;
}

}  // namespace avimemo_cli
