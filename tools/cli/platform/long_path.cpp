#include "platform/long_path.h"

#if defined(_WIN32)

namespace avimemo_cli {

// Windows paths are opened by their wide names, long ones too.
LongPathFile::LongPathFile(const std::string& path) : name_(path) {}
LongPathFile::~LongPathFile() = default;

}  // namespace avimemo_cli

#else

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>

namespace avimemo_cli {

namespace {

std::string OpenReason(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return "no such file";
    case EACCES: return "permission denied";
    case EMFILE:
    case ENFILE: return "too many open files";
    default: return "cannot be opened";
  }
}

#if defined(__linux__)
const char kOpenFiles[] = "/proc/self/fd/";
#else
const char kOpenFiles[] = "/dev/fd/";
#endif

}  // namespace

LongPathFile::LongPathFile(const std::string& path) {
  if (path.size() < PATH_MAX) {
    name_ = path;
    return;
  }
  // Each run of whole names shorter than PATH_MAX is opened from the one
  // before; only the last run's folder is open at a time.
  size_t start = path[0] == '/' ? 1 : 0;
  int folder = start == 1 ? open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : AT_FDCWD;
  int error = folder == -1 ? errno : 0;
  while (error == 0 && path.size() - start >= PATH_MAX) {
    const size_t cut = path.rfind('/', start + PATH_MAX - 1);
    int next = -1;
    if (cut == std::string::npos || cut <= start) {
      error = ENAMETOOLONG;
    } else {
      next = openat(folder, path.substr(start, cut - start).c_str(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (next < 0) error = errno;
    }
    if (folder != AT_FDCWD) close(folder);
    folder = next;
    start = cut + 1;
  }
  if (error == 0) {
    fd_ = openat(folder, path.c_str() + start, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) error = errno;
    if (folder != AT_FDCWD) close(folder);
  }
  if (error != 0) {
    error_ = OpenReason(error);
    return;
  }
  name_ = kOpenFiles + std::to_string(fd_);
}

LongPathFile::~LongPathFile() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace avimemo_cli

#endif
