// A file object of the library's over the bytes a reading holds, so that
// the library's readers and walks read the movie from the buffer: opening it
// costs nothing, seeks and reads behave as the library's own file's do (a
// seek may pass the end, a read there delivers nothing), and Close ends this
// object's use of the bytes, not the bytes.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "reading/movie_bytes.h"

namespace avimemo {

class BufferFile : public CFile {
 public:
  explicit BufferFile(MovieBytes& bytes) : bytes_(bytes) {}

  // Any path opens the buffer's movie.
  int Open(const char* path) override;
  int OpenWide(const WideChar* path) override;
  uint32_t Read(void* buffer, uint32_t n) override;
  uint64_t Seek(int64_t offset, SeekPosition origin) override;
  uint64_t GetPosition() const override { return open_ ? position_ : 0; }
  uint64_t GetLength() const override { return open_ ? bytes_.Length() : 0; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }

  // Open at position at, for a reader that starts in the middle.
  void OpenAt(uint64_t at) {
    open_ = true;
    position_ = at;
  }

  // A strict file refuses a forward seek past its end, as a walk that
  // checks the movie's structure must not pass over bytes the file lacks.
  void SetStrict(bool strict) { strict_ = strict; }

  // A read came up short, or a strict seek was refused; between: it was a
  // read that got nothing, or a seek from the very end, so the file ends
  // where that step began.  The last time counts.
  bool RanOut() const { return ranOut_; }
  bool EndedBetween() const { return endedBetween_; }

 private:
  void NoteRanOut(bool between) {
    ranOut_ = true;
    endedBetween_ = between;
  }

  MovieBytes& bytes_;
  bool open_ = false;
  bool strict_ = false;
  bool ranOut_ = false;
  bool endedBetween_ = false;
  uint64_t position_ = 0;
};

}  // namespace avimemo
