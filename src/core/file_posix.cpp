// CFile over POSIX open/pread, for regular files only.
#if !defined(_WIN32)

#include "core/file.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace avimemo {

CFile::CFile() : fd_(-1), position_(0), length_(0) {}

CFile::~CFile() { CFile::Close(); }

// Only a regular file is read.  It is opened without blocking, so that a
// FIFO with no writer cannot hold the call forever, and anything that is not
// a regular file (a FIFO, a socket, a device, a directory) is refused at
// once.  A regular file is then read with pread at the position kept here,
// so that Seek costs no system call: a walk passes over most chunks with a
// seek and reads only a few bytes after each.  Its length, asked by the
// payload checks, is taken at the same time.
//
// Without blocking, the open of a regular file that another program holds
// a write lease on (a file server does, for its clients) fails at once
// instead of waiting for the lease to be given up; only such a file is
// opened once more, waiting as any reader would.
int CFile::Open(const char* path) {
  if (fd_ >= 0 || path == nullptr) return 0;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  struct stat named;
  if (fd < 0 && errno == EWOULDBLOCK && ::stat(path, &named) == 0 && S_ISREG(named.st_mode)) {
    do {
      fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
  }
  if (fd < 0) return 0;
  // O_NONBLOCK stays: on a regular file reads do not block either way.
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  fd_ = fd;
  position_ = 0;
  length_ = static_cast<uint64_t>(st.st_size);
  return 1;
}

uint32_t CFile::Read(void* buffer, uint32_t n) {
  if (fd_ < 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  // A regular file delivers everything in one read; the loop only matters
  // for interrupted reads and for counts above what one read may return.
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(position_ + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<uint32_t>(got);
  }
  position_ += done;
  return done;
}

uint64_t CFile::Seek(int64_t offset, SeekPosition origin) {
  if (fd_ < 0) throw CFileException();
  // Refused as lseek refuses it: a position before the start or beyond what
  // off_t holds.  Past the end is allowed; a Read there delivers nothing.
  const uint64_t base = origin == begin ? 0 : origin == end ? length_ : position_;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
  if (!SeekTarget(base, offset, limit, &position_)) throw CFileException();
  return position_;
}

uint64_t CFile::GetPosition() const { return fd_ < 0 ? 0 : position_; }

uint64_t CFile::GetLength() const { return fd_ < 0 ? 0 : length_; }

void CFile::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool CFile::IsOpen() const { return fd_ >= 0; }

}  // namespace avimemo

#endif  // !_WIN32
