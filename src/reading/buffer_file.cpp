#include "reading/buffer_file.h"

#include <limits>

namespace avimemo {

int BufferFile::Open(const char* /*path*/) {
  if (open_) return 0;
  OpenAt(0);
  return 1;
}

int BufferFile::OpenWide(const WideChar* /*path*/) { return Open(nullptr); }

uint32_t BufferFile::Read(void* buffer, uint32_t n) {
  if (!open_) return 0;
  const uint32_t got = bytes_.ReadAt(position_, static_cast<uint8_t*>(buffer), n);
  if (got < n) NoteRanOut(got == 0);
  position_ += got;
  return got;
}

// As the library's file seeks: a position before the start, or one that no
// file offset holds, is refused; past the end is allowed.
uint64_t BufferFile::Seek(int64_t offset, SeekPosition origin) {
  if (!open_) throw CFileException();
  const uint64_t base = origin == begin ? 0 : origin == end ? bytes_.Length() : position_;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  uint64_t to = 0;
  if (!SeekTarget(base, offset, limit, &to)) throw CFileException();
  // A strict file's skips may not pass its end.
  if (strict_ && origin == current && offset > 0) {
    const uint64_t length = bytes_.Length();
    const uint64_t left = length > position_ ? length - position_ : 0;
    if (static_cast<uint64_t>(offset) > left) {
      NoteRanOut(left == 0);
      throw CFileException();
    }
  }
  position_ = to;
  return position_;
}

}  // namespace avimemo
