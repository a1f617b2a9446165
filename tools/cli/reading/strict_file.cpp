#include "reading/strict_file.h"

#include <cstring>

namespace avimemo_cli {

int StrictFile::Open(const char* path) {
  trace_ = FileTrace();
  return Opened(MovieFile::Open(path));
}

int StrictFile::OpenWide(const avimemo::WideChar* path) {
  trace_ = FileTrace();
  return Opened(MovieFile::OpenWide(path));
}

int StrictFile::Opened(int ok) {
  if (!ok) {
    trace_.openError = OpenError();
    return ok;
  }
  trace_.opened = true;
  trace_.length = GetLength();
  return ok;
}

uint32_t StrictFile::Read(void* buffer, uint32_t n) {
  const uint64_t at = GetPosition();
  const uint32_t got = MovieFile::Read(buffer, n);
  const uint64_t headerSize = sizeof trace_.header;
  if (at < headerSize && got > 0) {
    const uint64_t end = at + got < headerSize ? at + got : headerSize;
    std::memcpy(trace_.header + at, buffer, static_cast<size_t>(end - at));
    if (end > trace_.headerBytes) trace_.headerBytes = static_cast<uint32_t>(end);
  }
  if (got < n) RanOut(got == 0);
  return got;
}

uint64_t StrictFile::Seek(int64_t offset, SeekPosition origin) {
  if (origin == current && offset > 0) {
    const uint64_t length = GetLength();
    const uint64_t position = GetPosition();
    const uint64_t left = length > position ? length - position : 0;
    if (static_cast<uint64_t>(offset) > left) {
      // From the very end, as a read that gets nothing: the file ends where
      // the step began (a pad byte that is not there, say).
      RanOut(left == 0);
      throw avimemo::CFileException();
    }
  }
  return MovieFile::Seek(offset, origin);
}

void StrictFile::RanOut(bool between) {
  // The last time counts: a walk that fails does no file work after it.
  trace_.ranOut = true;
  trace_.endedBetween = between;
}

}  // namespace avimemo_cli
