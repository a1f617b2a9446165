#include "reading/movie_bytes.h"

#include <cstring>

namespace avimemo {

void MovieBytes::Reset(ByteSource* source) {
  source_ = source;
  uint64_t length = 0;
  lengthKnown_ = source != nullptr && source->Length(&length);
  length_ = lengthKnown_ ? length : UINT64_MAX;
  forwardAt_ = 0;
  firstRead_ = false;
  laterUsed_ = 0;
  nextReplaced_ = 0;
  reads_ = 0;
}

void MovieBytes::NoteEnd(uint64_t at, uint32_t asked, uint32_t got) {
  // A source of unknown length shows its end by a short read.
  if (got < asked && !lengthKnown_ && at + got < length_) length_ = at + got;
}

// One read of the source.  A source that cannot seek reads on from where it
// stands, dropping what lies before at.
uint32_t MovieBytes::FromSource(uint64_t at, uint8_t* out, uint32_t n) {
  if (source_ == nullptr || n == 0) return 0;
  if (!source_->CanSeek()) {
    uint8_t drop[4096];
    while (forwardAt_ < at) {
      const uint64_t gap = at - forwardAt_;
      const uint32_t step = gap < sizeof drop ? static_cast<uint32_t>(gap) : sizeof drop;
      ++reads_;
      const uint32_t got = source_->ReadAt(forwardAt_, drop, step);
      forwardAt_ += got;
      if (got < step) {
        NoteEnd(forwardAt_ - got, step, got);
        return 0;
      }
    }
    if (forwardAt_ != at) return 0;  // behind what the source can give again
  }
  ++reads_;
  const uint32_t got = source_->ReadAt(at, out, n);
  if (!source_->CanSeek()) forwardAt_ = at + got;
  NoteEnd(at, n, got);
  return got;
}

const MovieBytes::Block* MovieBytes::BlockAt(uint64_t at) {
  if (at >= length_) return nullptr;
  if (at < kFirstBlock) {
    if (!firstRead_) {
      const uint64_t wanted = length_ < kFirstBlock ? length_ : kFirstBlock;
      first_.start = 0;
      first_.bytes.resize(static_cast<size_t>(wanted));
      first_.bytes.resize(FromSource(0, first_.bytes.data(), static_cast<uint32_t>(wanted)));
      firstRead_ = true;
    }
    return &first_;
  }
  const uint64_t start = at - at % kLaterBlock;
  for (size_t k = 0; k < laterUsed_; ++k)
    if (later_[k].start == start) return &later_[k];
  const bool seekable = source_ != nullptr && source_->CanSeek();
  // What a source that cannot seek has passed can be had only from a block kept.
  if (!seekable && start < forwardAt_) return nullptr;
  const size_t cap = seekable ? kLaterBlocksSeekable : kLaterBlocksForward;
  Block* block;
  if (laterUsed_ < cap) {
    if (later_.size() <= laterUsed_) later_.emplace_back();
    block = &later_[laterUsed_++];
  } else {
    block = &later_[nextReplaced_];
    nextReplaced_ = (nextReplaced_ + 1) % cap;
  }
  const uint64_t left = length_ - start;
  const uint32_t wanted = left < kLaterBlock ? static_cast<uint32_t>(left) : kLaterBlock;
  block->start = start;
  block->bytes.resize(wanted);
  block->bytes.resize(FromSource(start, block->bytes.data(), wanted));
  return block;
}

uint32_t MovieBytes::ReadAcross(uint64_t at, uint8_t* out, uint32_t n) {
  uint32_t done = 0;
  while (done < n && at < length_) {
    // A read as long as a block or longer goes to the source as it is.
    if (at >= kFirstBlock && n - done >= kLaterBlock && source_ != nullptr &&
        (source_->CanSeek() || at >= forwardAt_)) {
      const uint64_t left = length_ - at;
      const uint32_t want = left < n - done ? static_cast<uint32_t>(left) : n - done;
      done += FromSource(at, out + done, want);
      break;
    }
    const Block* block = BlockAt(at);
    if (block == nullptr) break;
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

const uint8_t* MovieBytes::View(uint64_t at, uint32_t n) {
  if (n > kLaterBlock || at >= length_ || n > length_ - at) return nullptr;
  const Block* block = BlockAt(at);
  if (block == nullptr) return nullptr;
  const uint64_t offset = at - block->start;
  if (offset > block->bytes.size() || n > block->bytes.size() - offset) return nullptr;
  return block->bytes.data() + offset;
}

}  // namespace avimemo
