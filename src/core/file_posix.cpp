// CFile over POSIX open/read/lseek.
#if !defined(_WIN32)

#include "core/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace avimemo {

CFile::CFile() : fd_(-1), position_(0), length_(0), lengthKnown_(false) {}

CFile::~CFile() { CFile::Close(); }

int CFile::Open(const char* path, unsigned /*flags*/) {
  if (fd_ >= 0 || path == nullptr) return 0;
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return 0;
  fd_ = fd;
  position_ = 0;
  lengthKnown_ = false;
  return 1;
}

uint32_t CFile::Read(void* buffer, uint32_t n) {
  if (fd_ < 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  // A regular file delivers everything in one read; the loop only matters
  // for interrupted reads and for counts above what one read may return.
  while (done < n) {
    ssize_t got = ::read(fd_, out + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<uint32_t>(got);
  }
  position_ += done;
  return done;
}

uint64_t CFile::Seek(int64_t offset, SeekPosition origin) {
  if (fd_ < 0) throw CFileException(EBADF);
  int whence = origin == begin ? SEEK_SET : origin == end ? SEEK_END : SEEK_CUR;
  off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (pos < 0) throw CFileException(errno);
  position_ = static_cast<uint64_t>(pos);
  return position_;
}

uint64_t CFile::GetPosition() const { return fd_ < 0 ? 0 : position_; }

uint64_t CFile::GetLength() const {
  if (fd_ < 0) return 0;
  if (!lengthKnown_) {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return 0;
    length_ = static_cast<uint64_t>(st.st_size);
    lengthKnown_ = true;
  }
  return length_;
}

void CFile::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

bool CFile::IsOpen() const { return fd_ >= 0; }

}  // namespace avimemo

#endif  // !_WIN32
