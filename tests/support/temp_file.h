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

// A fresh name under the system's temporary directory, owned by the object
// and removed with all it holds on destruction.
class TempPath {
 public:
  ~TempPath() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempPath(const TempPath&) = delete;
  TempPath& operator=(const TempPath&) = delete;

  const std::string& path() const { return path_; }
  const char* c_str() const { return path_.c_str(); }

 protected:
  // Makes the name a folder, or an empty file.
  explicit TempPath(bool folder)
      : path_((std::filesystem::temp_directory_path() / "avimemo-test-XXXXXX").string()) {
    if (folder) {
      if (::mkdtemp(path_.data()) == nullptr) throw std::runtime_error("TempDir: mkdtemp failed");
    } else {
      int fd = ::mkstemp(path_.data());
      if (fd < 0) throw std::runtime_error("TempFile: mkstemp failed");
      ::close(fd);
    }
  }

 private:
  std::string path_;
};

class TempFile : public TempPath {
 public:
  explicit TempFile(const riffkit::Bytes& bytes) : TempPath(false) {
    riffkit::WriteFile(path(), bytes);
  }
};

class TempDir : public TempPath {
 public:
  TempDir() : TempPath(true) {}
};

// A path under the temporary directory that names no file.
inline std::string MissingPath() {
  TempFile gone(riffkit::Bytes{});
  return gone.path();  // removed when gone is destroyed
}

}  // namespace avimemo_test
