// Standard output, written in large blocks, every write checked.
#pragma once

#include <cstddef>
#include <string>

namespace avimemo_cli {

// Text is gathered and written 64 KiB at a time.  With eachMovie (JSON
// lines, and any format on a terminal) a movie's text goes on at once where
// a reader may be waiting for it: on a terminal or a pipe (whether its
// reader waits cannot be told before the next movie's read, which may take
// long).  Into a file, blocks alone.  Once a write fails nothing more is
// written.
class Output {
 public:
  explicit Output(bool eachMovie);
  ~Output() { Flush(); }

  bool Write(const char* text, size_t n);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // After a movie's text: hands it on where a reader waits for it.
  bool MovieDone();
  bool Flush();

  bool failed() const { return failed_; }
  // A reader that went away (a closed pipe) is no error worth a word; where
  // SIGPIPE is not ignored it has ended the process before this.
  bool quiet() const;
  int error() const { return error_; }

 private:
  void Fail();

  std::string buffer_;
  bool eachMovie_;
  bool failed_ = false;
  int error_ = 0;
};

}  // namespace avimemo_cli
