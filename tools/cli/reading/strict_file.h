// A file whose forward seeks may not pass its end, and which notes what a
// walk over it met.
#pragma once

#include <cstdint>

#include "reading/buffered_movie.h"

namespace avimemo_cli {

// What one walk over a StrictFile met.
struct FileTrace {
  bool opened = false;
  int openError = 0;  // when the open failed: errno (POSIX) or GetLastError (Windows)
  uint64_t length = 0;
  // The first 12 bytes ("RIFF", the RIFF size, the form type) as far as the
  // walk read them.
  uint8_t header[12] = {};
  uint32_t headerBytes = 0;
  // The walk wanted bytes beyond the end: a read came up short or a seek
  // would have passed the end (the last time it did).  endedBetween: it was
  // a read that got no byte at all, so the file ends where that read began.
  bool ranOut = false;
  bool endedBetween = false;
};

// The library's file layer seeks past the end without complaint, so a chunk
// cut short at the end of a movie would look whole to a walk that passes over
// it.  The tool's check walk uses this file instead: a seek beyond the end
// fails, which the walker reports as a failed read.
class StrictFile : public MovieFile {
 public:
  explicit StrictFile(BufferedMovie& movie) : MovieFile(movie) {}

  using MovieFile::Open;
  int Open(const char* path) override;
  int OpenWide(const avimemo::WideChar* path) override;
  uint32_t Read(void* buffer, uint32_t n) override;
  uint64_t Seek(int64_t offset, SeekPosition origin) override;

  const FileTrace& Trace() const { return trace_; }

 private:
  int Opened(int ok);
  void RanOut(bool between);

  FileTrace trace_;
};

}  // namespace avimemo_cli
