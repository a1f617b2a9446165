// A file with given contents that lives as long as the object: written to a
// fresh name under the system's temporary directory, removed on destruction.
// TempDir does the same for a folder and everything put in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "riffkit.h"

namespace avimemo_test {

class TempFile {
 public:
  explicit TempFile(const riffkit::Bytes& bytes) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "avimemo-test-XXXXXX").string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("TempFile: mkstemp failed");
    ::close(fd);
    path_ = pattern;
    riffkit::WriteFile(path_, bytes);
  }
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 private:
  std::string path_;
};

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "avimemo-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("TempDir: mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A path under the temporary directory that names no file.
inline std::string MissingPath() {
  TempFile gone(riffkit::Bytes{});
  return gone.path();  // removed when gone is destroyed
}

}  // namespace avimemo_test
