// The bytes of one movie as a reading holds them: its first block, read
// whole at once, and the later blocks a walk reaches, a few kept.  Every
// read of the movie's reading goes through here, so that reading one movie
// costs the system reads its format needs (the front, and what follows the
// frames) and no more, and the memory it holds is bounded whatever the
// movie's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace avimemo {

// Where the bytes come from: a file opened by its path, or any reader a
// caller gives (a pipe, standard input, bytes in memory).
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes at offset at, fewer only at the end or on an input error.
  // A source that cannot seek is asked only for offsets at or after where
  // its last read ended (the bytes between are read and dropped).
  virtual uint32_t ReadAt(uint64_t at, uint8_t* out, uint32_t n) = 0;
  virtual bool CanSeek() const = 0;
  // The length, when known before the end is reached (a file's); a source
  // whose length is unknown answers false until a read has met its end.
  virtual bool Length(uint64_t* length) const = 0;
};

class MovieBytes {
 public:
  static constexpr uint32_t kFirstBlock = 64 * 1024;
  static constexpr uint32_t kLaterBlock = 16 * 1024;
  // Later blocks kept: of a source that can seek a few, to come back to; of
  // one that cannot, as many as this, the bound of what such a reading
  // holds (1 MiB beyond the first block).
  static constexpr size_t kLaterBlocksSeekable = 4;
  static constexpr size_t kLaterBlocksForward = 64;

  MovieBytes() = default;
  MovieBytes(const MovieBytes&) = delete;
  MovieBytes& operator=(const MovieBytes&) = delete;

  // Starts on a source, forgetting the previous one; the buffers are kept
  // for the next movie.
  void Reset(ByteSource* source);

  // The movie's length as far as it is known: the source's, or where a read
  // met the end.  UINT64_MAX while unknown.
  uint64_t Length() const { return length_; }

  // Up to n bytes at position at; fewer only at the end of the movie or where
  // a read of the source came up short, or, for a source that cannot seek,
  // where the bytes lie behind what is kept.
  uint32_t ReadAt(uint64_t at, uint8_t* out, uint32_t n) {
    // Most reads are a few bytes of the first block, once it is held.
    if (firstRead_ && at <= first_.bytes.size() && n <= first_.bytes.size() - at) {
      std::memcpy(out, first_.bytes.data() + at, n);
      return n;
    }
    return ReadAcross(at, out, n);
  }

  // The n bytes at position at when they are held in one block already or
  // after reading it (n at most kLaterBlock), else null.
  const uint8_t* View(uint64_t at, uint32_t n);

  // System reads made for this movie, for tests and benchmarks.
  uint32_t Reads() const { return reads_; }

 private:
  struct Block {
    uint64_t start = 0;
    std::vector<uint8_t> bytes;  // what the read of the block delivered
    bool used = false;
  };

  const Block* BlockAt(uint64_t at);
  uint32_t ReadAcross(uint64_t at, uint8_t* out, uint32_t n);
  uint32_t FromSource(uint64_t at, uint8_t* out, uint32_t n);
  void NoteEnd(uint64_t at, uint32_t asked, uint32_t got);

  ByteSource* source_ = nullptr;
  uint64_t length_ = UINT64_MAX;
  bool lengthKnown_ = false;
  uint64_t forwardAt_ = 0;  // a forward-only source's position
  Block first_;
  bool firstRead_ = false;
  std::vector<Block> later_;
  size_t laterUsed_ = 0;
  size_t nextReplaced_ = 0;
  uint32_t reads_ = 0;
};

}  // namespace avimemo
