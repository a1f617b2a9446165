// The tool's file for one movie: one open of the operating system, and the
// bytes the walks ask for read in blocks and kept, so that the many small
// reads of several walks over the same chunks cost a few system reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/file.h"

namespace avimemo_cli {

// The movie, opened once by its path, when the first walk opens a file on
// it, and closed once when the reading is done.  The first block (the first
// 64 KiB, or the whole movie when it is shorter) is read by one system read
// when first asked for; the rest only where a walk reaches, a smaller block
// at a time, the last few kept.
class BufferedMovie {
 public:
  static constexpr uint32_t kFirstBlock = 64 * 1024;
  static constexpr uint32_t kLaterBlock = 16 * 1024;
  static constexpr size_t kLaterBlocksKept = 4;

  explicit BufferedMovie(const avimemo::MoviePath& path);
  BufferedMovie(const BufferedMovie&) = delete;
  BufferedMovie& operator=(const BufferedMovie&) = delete;

  // Whether path names this movie (the same narrow or wide string).
  bool Names(const avimemo::MoviePath& path) const;

  // Opens the movie through the library's file layer (what a regular file
  // is, a write lease, a wide path: all as the exports open it) the first
  // time it is called; later calls give the first one's answer.  Returns
  // false on failure, with the system's reason in OpenError().
  bool Open();
  bool IsOpen() const { return file_.IsOpen(); }
  int OpenError() const { return openError_; }

  // The length the open found.
  uint64_t Length() const { return length_; }

  // Up to n bytes at position at; fewer only at the end of the file or
  // where a read of the system came up short.  Nothing past the end is
  // asked of the system.
  uint32_t ReadAt(uint64_t at, uint8_t* out, uint32_t n);

 private:
  struct Block {
    uint64_t start = 0;
    std::vector<uint8_t> bytes;  // what the read of the block delivered
  };

  const Block* BlockAt(uint64_t at);
  uint32_t ReadFromFile(uint64_t at, uint8_t* out, uint32_t n);

  avimemo::CFile file_;
  bool openTried_ = false;
  int openError_ = 0;
  std::string narrow_;
  std::basic_string<avimemo::WideChar> wide_;
  bool widePath_ = false;
  uint64_t length_ = 0;
  bool firstRead_ = false;
  Block first_;
  std::vector<Block> later_;
  size_t nextReplaced_ = 0;
};

// A file object of the library's over a BufferedMovie, opened by each walk
// made on it (the walker opens the file it is handed, and closes it when it
// is done or as soon as a read fails).  An open of the movie's own path
// starts this file at position 0 on the movie's bytes; only the first open
// of the movie costs a system call.  Any other path, or a movie that did
// not open, fails to open.  Close ends this file's use of the movie, not
// the movie: the next walk opens it again at no cost, and the movie is
// closed when the BufferedMovie goes.  Seeks and reads behave as the library's own
// file's do: a seek may pass the end, a read there delivers nothing.
class MovieFile : public avimemo::CFile {
 public:
  explicit MovieFile(BufferedMovie& movie) : movie_(movie) {}

  using avimemo::CFile::Open;
  int Open(const char* path) override;
  int OpenWide(const avimemo::WideChar* path) override;
  uint32_t Read(void* buffer, uint32_t n) override;
  uint64_t Seek(int64_t offset, SeekPosition origin) override;
  uint64_t GetPosition() const override { return open_ ? position_ : 0; }
  uint64_t GetLength() const override { return open_ ? movie_.Length() : 0; }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }

  // Why the movie did not open, when it did not.
  int OpenError() const { return movie_.OpenError(); }

 private:
  int Attach(const avimemo::MoviePath& path);

  BufferedMovie& movie_;
  bool open_ = false;
  uint64_t position_ = 0;
};

}  // namespace avimemo_cli
