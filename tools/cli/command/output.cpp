#include "command/output.h"

#include <cerrno>
#include <cstdio>

#include "platform/standard_output.h"

namespace avimemo_cli {

namespace {

constexpr size_t kBlock = 64 * 1024;

}  // namespace

Output::Output(bool eachMovie) {
  eachMovie_ = eachMovie && StandardOutputTarget() != OutputTarget::Other;
  buffer_.reserve(kBlock);
}

// The block is made once: a write asks for no memory, and one of a block or
// more goes out as it is.
bool Output::Write(const char* text, size_t n) {
  if (failed_) return false;
  if (buffer_.size() + n > kBlock) {
    if (!Flush()) return false;
    if (n >= kBlock) {
      if (std::fwrite(text, 1, n, stdout) != n) Fail();
      return !failed_;
    }
  }
  buffer_.append(text, n);
  return true;
}

bool Output::MovieDone() {
  if (failed_) return false;
  if (buffer_.empty()) return true;
  return eachMovie_ ? Flush() : true;
}

bool Output::Flush() {
  if (failed_) return false;
  if (!buffer_.empty() &&
      std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
    Fail();
    return false;
  }
  buffer_.clear();
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) Fail();
  return !failed_;
}

bool Output::quiet() const { return error_ == EPIPE; }

void Output::Fail() {
  failed_ = true;
  error_ = errno;
  buffer_.clear();
}

}  // namespace avimemo_cli
