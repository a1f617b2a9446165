// CFile over POSIX open/pread (regular files) and read/lseek (anything else).
#if !defined(_WIN32)

#include "core/file.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace avimemo {

CFile::CFile() : fd_(-1), position_(0), length_(0), lengthKnown_(false) {}

CFile::~CFile() { CFile::Close(); }

// A regular file is read with pread at the position kept here, so that Seek
// costs no system call: a walk passes over most chunks with a seek and reads
// only a few bytes after each.  Its length, asked by the payload checks, is
// taken at the same time.  Anything else (a pipe, a terminal) is read and
// seeked through the descriptor's own offset, so that a seek on it fails as
// it always did.  lengthKnown_ tells the two apart for the life of the open.
int CFile::Open(const char* path, unsigned /*flags*/) {
  if (fd_ >= 0 || path == nullptr) return 0;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return 0;
  fd_ = fd;
  position_ = 0;
  struct stat st;
  lengthKnown_ = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  length_ = lengthKnown_ ? static_cast<uint64_t>(st.st_size) : 0;
  return 1;
}

uint32_t CFile::Read(void* buffer, uint32_t n) {
  if (fd_ < 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  // A regular file delivers everything in one read; the loop only matters
  // for interrupted reads and for counts above what one read may return.
  while (done < n) {
    ssize_t got = lengthKnown_
                      ? ::pread(fd_, out + done, n - done, static_cast<off_t>(position_ + done))
                      : ::read(fd_, out + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<uint32_t>(got);
  }
  position_ += done;
  return done;
}

uint64_t CFile::Seek(int64_t offset, SeekPosition origin) {
  if (fd_ < 0) throw CFileException(EBADF);
  if (!lengthKnown_) {
    int whence = origin == begin ? SEEK_SET : origin == end ? SEEK_END : SEEK_CUR;
    off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (pos < 0) throw CFileException(errno);
    position_ = static_cast<uint64_t>(pos);
    return position_;
  }
  // Refused as lseek refuses it: a position before the start or beyond what
  // off_t holds.  Past the end is allowed; a Read there delivers nothing.
  const uint64_t base = origin == begin ? 0 : origin == end ? length_ : position_;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<off_t>::max());
  if (offset < 0) {
    const uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;
    if (back > base) throw CFileException(EINVAL);
    position_ = base - back;
  } else {
    const uint64_t forward = static_cast<uint64_t>(offset);
    if (base > limit || forward > limit - base) throw CFileException(EOVERFLOW);
    position_ = base + forward;
  }
  return position_;
}

uint64_t CFile::GetPosition() const { return fd_ < 0 ? 0 : position_; }

uint64_t CFile::GetLength() const {
  if (fd_ < 0) return 0;
  if (lengthKnown_) return length_;
  struct stat st;
  return ::fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
}

void CFile::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool CFile::IsOpen() const { return fd_ >= 0; }

}  // namespace avimemo

#endif  // !_WIN32
