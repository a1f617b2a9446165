// The memo sub-chunk of one movie: its root record and every item segment,
// read in one pass.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "avimemo.h"
#include "movie_info.h"

namespace avimemo {
struct MemoStrideTable;
}

namespace avimemo_cli {

// A barcode record is at most one item segment long (its length field is 16
// bits), and laying it out at most doubles it (one NUL per field), so a
// buffer of this size never fills: a target length still equal to the
// capacity after the read means that no fields were laid out.
constexpr uint32_t kItemBufferCap = 2 * 65536 + 64;

constexpr uint32_t kNoOffset = 0xFFFFFFFFu;

// Buffers of one worker, kept from one movie to the next.  The worker owns
// them rather than a thread_local: in the static Windows build, destroying
// thread_local objects as a worker thread ends corrupts the heap.
struct MemoScratch {
  MemoScratch();
  ~MemoScratch();
  MemoScratch(const MemoScratch&) = delete;
  MemoScratch& operator=(const MemoScratch&) = delete;

  std::vector<MemoItemEntry> entries = std::vector<MemoItemEntry>(AVIMEMO_MAX_ITEM_ENTRIES);
  std::vector<uint8_t> itemBuffer = std::vector<uint8_t>(kItemBufferCap);
  std::vector<uint8_t> rootText1 = std::vector<uint8_t>(AVIMEMO_MEMO_TEXT_CAP);
  std::vector<uint8_t> rootText2 = std::vector<uint8_t>(AVIMEMO_MEMO_TEXT_CAP);
  // kNoOffset everywhere between items, so that only the entries an item
  // wrote are cleared after it.
  std::vector<uint32_t> offsets = std::vector<uint32_t>(AVIMEMO_MAX_FIELD_OFFSETS, kNoOffset);
  std::unique_ptr<avimemo::MemoStrideTable> strides;
};

// Reads the memo as GetAVIZMetaRootFileEx and one item walk per item would:
// the first memo sub-chunk that such a walk meets, its root record, and item
// segments 1 to the declared count up to the first one missing.  Sets
// movie.hasMemo and movie.memo.  Returns the status that the first failing
// item walk would have returned, else AVIMEMO_ST_OK.
int32_t ReadMemo(const std::string& path, MemoScratch& scratch, MovieInfo& movie);

}  // namespace avimemo_cli
