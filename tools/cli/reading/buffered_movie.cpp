#include "reading/buffered_movie.h"

#include <cerrno>
#include <cstring>
#include <limits>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace avimemo_cli {

namespace {

int LastOpenError() {
#if defined(_WIN32)
  return static_cast<int>(::GetLastError());
#else
  return errno;
#endif
}

}  // namespace

BufferedMovie::BufferedMovie(const avimemo::MoviePath& path) : widePath_(path.wide != nullptr) {
  if (widePath_)
    wide_ = path.wide;
  else
    narrow_ = path.narrow != nullptr ? path.narrow : "";
}

bool BufferedMovie::Names(const avimemo::MoviePath& path) const {
  if (widePath_) return path.wide != nullptr && wide_ == path.wide;
  return path.wide == nullptr && path.narrow != nullptr && narrow_ == path.narrow;
}

bool BufferedMovie::Open() {
  if (openTried_) return file_.IsOpen();
  openTried_ = true;
  const bool opened = widePath_ ? file_.OpenWide(wide_.c_str()) != 0
                                : file_.Open(narrow_.c_str()) != 0;
  if (!opened) {
    openError_ = LastOpenError();
    return false;
  }
  length_ = file_.GetLength();
  return true;
}

// One read of the system (the library's file makes it one), at a position
// that is never past the end.
uint32_t BufferedMovie::ReadFromFile(uint64_t at, uint8_t* out, uint32_t n) {
  try {
    file_.Seek(static_cast<int64_t>(at), avimemo::CFile::begin);
  } catch (const avimemo::CFileException&) {
    return 0;
  }
  return file_.Read(out, n);
}

// The block that holds position at, read when none does.  The first block
// stays, as every walk comes back to the headers; of the later ones the
// oldest makes room.
const BufferedMovie::Block* BufferedMovie::BlockAt(uint64_t at) {
  if (at < kFirstBlock) {
    if (!firstRead_) {
      const uint64_t wanted = length_ < kFirstBlock ? length_ : kFirstBlock;
      first_.bytes.resize(static_cast<size_t>(wanted));
      const uint32_t got = ReadFromFile(0, first_.bytes.data(), static_cast<uint32_t>(wanted));
      first_.bytes.resize(got);
      firstRead_ = true;
    }
    return &first_;
  }
  const uint64_t start = at - at % kLaterBlock;
  for (const Block& b : later_)
    if (b.start == start) return &b;
  Block* block;
  if (later_.size() < kLaterBlocksKept) {
    later_.emplace_back();
    block = &later_.back();
  } else {
    block = &later_[nextReplaced_];
    nextReplaced_ = (nextReplaced_ + 1) % kLaterBlocksKept;
  }
  const uint64_t left = length_ - start;
  const uint32_t wanted = left < kLaterBlock ? static_cast<uint32_t>(left) : kLaterBlock;
  block->start = start;
  block->bytes.resize(wanted);
  block->bytes.resize(ReadFromFile(start, block->bytes.data(), wanted));
  return block;
}

uint32_t BufferedMovie::ReadAt(uint64_t at, uint8_t* out, uint32_t n) {
  if (!file_.IsOpen()) return 0;
  uint32_t done = 0;
  while (done < n && at < length_) {
    // A read as long as a block or longer goes to the file as it is.
    if (at >= kFirstBlock && n - done >= kLaterBlock) {
      const uint64_t left = length_ - at;
      const uint32_t want = left < n - done ? static_cast<uint32_t>(left) : n - done;
      done += ReadFromFile(at, out + done, want);
      break;
    }
    const Block* block = BlockAt(at);
    const uint64_t offset = at - block->start;
    // A block that came up short ends what can be read here.
    if (offset >= block->bytes.size()) break;
    const uint64_t inBlock = block->bytes.size() - offset;
    const uint32_t take = inBlock < n - done ? static_cast<uint32_t>(inBlock) : n - done;
    std::memcpy(out + done, block->bytes.data() + offset, take);
    done += take;
    at += take;
  }
  return done;
}

int MovieFile::Attach(const avimemo::MoviePath& path) {
  if (open_ || !movie_.Names(path) || !movie_.Open()) return 0;
  open_ = true;
  position_ = 0;
  return 1;
}

int MovieFile::Open(const char* path) { return Attach(path); }

int MovieFile::OpenWide(const avimemo::WideChar* path) {
  return Attach(avimemo::MoviePath(path));
}

uint32_t MovieFile::Read(void* buffer, uint32_t n) {
  if (!open_) return 0;
  const uint32_t got = movie_.ReadAt(position_, static_cast<uint8_t*>(buffer), n);
  position_ += got;
  return got;
}

// As the library's file seeks: a position before the start, or one that no
// file offset holds, is refused; past the end is allowed.
uint64_t MovieFile::Seek(int64_t offset, SeekPosition origin) {
  if (!open_) throw avimemo::CFileException();
  const uint64_t base = origin == begin ? 0 : origin == end ? movie_.Length() : position_;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (offset < 0) {
    const uint64_t back = static_cast<uint64_t>(-(offset + 1)) + 1;
    if (back > base) throw avimemo::CFileException();
    position_ = base - back;
  } else {
    const uint64_t forward = static_cast<uint64_t>(offset);
    if (base > limit || forward > limit - base) throw avimemo::CFileException();
    position_ = base + forward;
  }
  return position_;
}

}  // namespace avimemo_cli
