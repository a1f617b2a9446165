// The one file access of the library: an unbuffered, read-only file whose
// operations are virtual so that tests can derive from it to count them or to
// make them fail.  One Read is one read of the operating system.  A Seek is
// one seek of the operating system, except under POSIX: there it only moves
// the position the object keeps (the next read is a pread at it), so passing
// over a chunk costs no system call.
#pragma once

#include <cstdint>

#include "core/movie_path.h"

namespace avimemo {

// Thrown by CFile::Seek on failure; SkipBytes is the only place that catches.
class CFileException {};

// Where a seek of offset bytes from base lands, in *to; false, and *to
// untouched, where lseek refuses it: a position before the start, or beyond
// limit (the largest offset the file's layer holds).  Past the end is
// allowed.
inline bool SeekTarget(uint64_t base, int64_t offset, uint64_t limit, uint64_t* to) {
  if (offset < 0) {
    const uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;
    if (back > base) return false;
    *to = base - back;
    return true;
  }
  const uint64_t forward = static_cast<uint64_t>(offset);
  if (base > limit || forward > limit - base) return false;
  *to = base + forward;
  return true;
}

class CFile {
 public:
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  virtual ~CFile();  // closes the file if it is still open
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Opens path for reading (other readers may hold it open too).  Returns
  // nonzero on success, zero on any failure; throws nothing.  Under POSIX
  // what is not a regular file (a FIFO, a socket, a device, a directory) is
  // refused at once, without waiting for a writer.
  virtual int Open(const char* path);

  // The same for a NUL-terminated UTF-16 path: on Windows opened as it is
  // (longer than MAX_PATH too), elsewhere converted to UTF-8 first; a path
  // that is no valid UTF-16 there opens nothing.
  virtual int OpenWide(const WideChar* path);

  // The narrow or the wide Open, whichever path holds.
  int Open(const MoviePath& path) {
    return path.wide != nullptr ? OpenWide(path.wide) : Open(path.narrow);
  }

  // Delivers up to n bytes; fewer only at the end of the file or on an input
  // error.  Throws nothing.
  virtual uint32_t Read(void* buffer, uint32_t n);

  // Moves by offset from origin; throws CFileException on failure.  Returns
  // the new position.
  virtual uint64_t Seek(int64_t offset, SeekPosition origin);

  // The current position, 0 when no file is open.
  virtual uint64_t GetPosition() const;

  // The file's length in bytes, 0 when no file is open.
  virtual uint64_t GetLength() const;

  // Closes the file; closing a closed file does nothing.
  virtual void Close();

  virtual bool IsOpen() const;

 private:
#if defined(_WIN32)
  void* handle_;
#else
  int fd_;
#endif
  // Kept here so that asking for them costs no system call: the position
  // moves only through Read and Seek, and the length is asked once a walk
  // (under POSIX taken when the file is opened).
  uint64_t position_;
  mutable uint64_t length_;
#if defined(_WIN32)
  mutable bool lengthKnown_;
#endif
};

}  // namespace avimemo
