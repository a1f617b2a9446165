// A path longer than the platform opens in one call, opened folder by folder.
#pragma once

#include <string>

namespace avimemo_cli {

// The name under which the library can open a file: its path, or when the
// path is too long for one open (PATH_MAX on POSIX; a folder walk by handles
// makes such paths), the name of the file opened here, run by run of its
// folders ("/proc/self/fd/N"), open for as long as this object lives.
class LongPathFile {
 public:
  explicit LongPathFile(const std::string& path);
  ~LongPathFile();
  LongPathFile(const LongPathFile&) = delete;
  LongPathFile& operator=(const LongPathFile&) = delete;

  const std::string& name() const { return name_; }
  // Why a long path could not be opened, in words; empty when it could.
  const std::string& error() const { return error_; }

 private:
  std::string name_;
  std::string error_;
  int fd_ = -1;
};

}  // namespace avimemo_cli
