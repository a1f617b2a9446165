#include "memo_reader.h"

#include <algorithm>

#include "api/movie_readers.h"
#include "core/file.h"
#include "core/request.h"
#include "core/walker.h"
#include "memo/memo_chunk.h"
#include "memo/memo_io.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "memo/stride_table.h"
#include "memo_chains.h"

namespace avimemo_cli {

namespace {

using avimemo::ChunkRequest;
using avimemo::MakeRequest;
using avimemo::Status;

constexpr int16_t kNoCharCode = -1;  // no code the library writes

// A file that the walk opens but cannot close: after it, the memo is read
// from the same open file where the walk met it, without opening it again.
class HeldFile : public avimemo::CFile {
 public:
  void Close() override {
    if (!held_) CFile::Close();
  }
  void Release() {
    held_ = false;
    CFile::Close();
  }

 private:
  bool held_ = true;
};

std::string Bytes(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// Where a walk stands inside the memo payload.
struct MemoState {
  uint64_t position = 0;
  uint32_t memoRemaining = 0;
  uint32_t riffRemaining = 0;
};

Status SeekTo(avimemo::CFile& file, uint64_t position) {
  try {
    file.Seek(static_cast<int64_t>(position), avimemo::CFile::begin);
  } catch (const avimemo::CFileException&) {
    return AVIMEMO_ST_READ_FAILED;
  }
  return AVIMEMO_ST_OK;
}

// The walk of item 1 alone, as the first item walk has always been; the
// chain cache keeps where it met the memo sub-chunk and item segment 1.  No
// offsets are written: the item itself is read again by the pass.
int32_t LocateMemo(HeldFile& file, const std::string& path, MemoScratch& scratch,
                   avimemo::MemoChunkEntry& entry) {
  avimemo::MemoStrideTable& strides = *scratch.strides;
  strides = avimemo::MemoStrideTable{};
  entry = avimemo::MemoChunkEntry{};
  avimemo::MemoItemTarget target{};
  target.itemNumber = 1;
  target.buffer = scratch.itemBuffer.data();
  target.length = kItemBufferCap;
  target.offsets = nullptr;
  target.offsetCapacity = 0;
  ChunkRequest request;
  MakeRequest(request, "cmem", avimemo::REQ_MEMO_ITEM, &target);
  avimemo::ReaderContext context;
  context.memo.strides = &strides;
  return avimemo::ScanAviFileWith(file, path.c_str(), &request, 1,
                                  avimemo::MovieWalk(&context, &entry));
}

// The root record as the root export reads it: its walk meets the same memo
// sub-chunk as the item walk, with the same counters.
void ReadRoot(avimemo::CFile& file, const avimemo::MemoChunkEntry& entry, MemoScratch& scratch,
              Memo& memo, bool& hasMemo) {
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = kNoCharCode;
  avimemo::MemoRootTarget root{&count,
                               &code,
                               &length1,
                               scratch.rootText1.data(),
                               &length2,
                               scratch.rootText2.data(),
                               scratch.entries.data(),
                               static_cast<uint32_t>(scratch.entries.size())};
  // A text whose read fails is not written but keeps its declared length:
  // zeros then, never what an earlier movie left in the buffer.
  std::fill(scratch.rootText1.begin(), scratch.rootText1.end(), 0);
  std::fill(scratch.rootText2.begin(), scratch.rootText2.end(), 0);
  ChunkRequest request;
  MakeRequest(request, "cmem", avimemo::REQ_MEMO_ROOT, &root);
  const avimemo::MemoIndexPair pair = {0, -1};
  uint32_t chunkRemaining = entry.privateRemaining, riffRemaining = entry.riffRemaining;
  uint32_t pending = 1;
  // The export's status never reaches its caller; what was written counts.
  if (SeekTo(file, entry.position) == AVIMEMO_ST_OK)
    avimemo::ReadMemoChunk(file, &pair, &request, &chunkRemaining, &riffRemaining, &pending);
  if (code == kNoCharCode) return;
  // A text whose read failed keeps its declared, uncapped length.
  if (length1 > AVIMEMO_MEMO_TEXT_CAP) length1 = AVIMEMO_MEMO_TEXT_CAP;
  if (length2 > AVIMEMO_MEMO_TEXT_CAP) length2 = AVIMEMO_MEMO_TEXT_CAP;
  hasMemo = true;
  memo.itemCount = count;
  memo.charCode = code;
  memo.text1 = Bytes(scratch.rootText1.data(), length1);
  memo.text2 = Bytes(scratch.rootText2.data(), length2);
}

// Reads the item segment at state with the given starting value of
// nextItem; leaves the file after it and state untouched.
Status ReadSegment(avimemo::CFile& file, const MemoState& state, uint16_t unset,
                   avimemo::MemoItemTarget& target, MemoScratch& scratch, MemoState& after) {
  target = avimemo::MemoItemTarget{};
  target.buffer = scratch.itemBuffer.data();
  target.length = kItemBufferCap;
  target.offsets = scratch.offsets.data();
  target.nextItem = unset;
  target.offsetCapacity = AVIMEMO_MAX_FIELD_OFFSETS;
  ChunkRequest request;
  MakeRequest(request, "cmem", avimemo::REQ_MEMO_ITEM, &target);
  after = state;
  Status st = SeekTo(file, state.position);
  if (st != AVIMEMO_ST_OK) return st;
  uint32_t pending = 1;
  st = avimemo::ReadMemoItem(file, 0, &request, &after.memoRemaining, &after.riffRemaining,
                             &pending);
  after.position = file.GetPosition();
  return st;
}

// The fields that target laid out; clears the offsets it wrote.
void TakeFields(const avimemo::MemoItemTarget& target, MemoScratch& scratch, MemoItem& item) {
  uint32_t* offsets = scratch.offsets.data();
  uint32_t written = 0;
  while (written < AVIMEMO_MAX_FIELD_OFFSETS && offsets[written] != kNoOffset) ++written;
  item.barcode = target.length != kItemBufferCap;
  if (item.barcode) {
    item.fieldCount = target.fieldCount;
    const uint32_t length = target.length;
    uint32_t started = written < target.fieldCount ? written : target.fieldCount;
    const uint8_t* buffer = scratch.itemBuffer.data();
    for (uint32_t j = 0; j < started; ++j) {
      uint32_t begin = offsets[j];
      // Fields are separated by one NUL; the last one runs to the end.
      uint32_t end = j + 1 < started ? offsets[j + 1] - 1 : length;
      if (end > length) end = length;
      if (begin > end) begin = end;
      item.fields.push_back(Bytes(buffer + begin, end - begin));
    }
  }
  for (uint32_t j = 0; j < written; ++j) offsets[j] = kNoOffset;
}

// One item at state, as the walk for it would read it.  next becomes where
// the walk for the item after it meets its segment; more is false when that
// walk would find none.
Status ReadOneItem(avimemo::CFile& file, const MemoState& state, MemoScratch& scratch,
                   MemoItem& item, MemoState& next, bool& more) {
  more = false;
  if (state.memoRemaining == 0) return AVIMEMO_ST_OK;
  // nextItem is written only for a segment whose header was read; two
  // different starting values tell "not written" from a segment that names
  // one of them.
  static const uint16_t kUnset[2] = {0xFFFF, 0xFFFE};
  avimemo::MemoItemTarget target{};
  MemoState after;
  Status st = AVIMEMO_ST_OK;
  bool written = false;
  for (uint16_t unset : kUnset) {
    st = ReadSegment(file, state, unset, target, scratch, after);
    const bool overrun = st == avimemo::ST_MEMO_OVERRUN;
    if (st != AVIMEMO_ST_OK && !overrun) {
      TakeFields(target, scratch, item);  // only to clear the offsets
      return st;
    }
    written = st == AVIMEMO_ST_OK || target.nextItem != unset;
    if (written) break;
    TakeFields(target, scratch, item);
    item.fields.clear();
  }
  // A segment that does not fit in the payload ends the memo for its own
  // walk; the next walk passes over it unread, which is the same as reading
  // it whenever the read went well.
  if (!written) return AVIMEMO_ST_OK;
  item.found = true;
  item.nextItem = target.nextItem;
  item.fieldCount = 0;
  item.fields.clear();
  TakeFields(target, scratch, item);
  if (st == AVIMEMO_ST_OK) {
    next = after;
  } else {
    next = state;
    if (SeekTo(file, state.position) != AVIMEMO_ST_OK) return AVIMEMO_ST_READ_FAILED;
    uint32_t pending = 0;
    st = avimemo::ReadMemoItem(file, -1, nullptr, &next.memoRemaining, &next.riffRemaining,
                               &pending);
    if (st == avimemo::ST_MEMO_OVERRUN) return AVIMEMO_ST_OK;
    if (st != AVIMEMO_ST_OK) return st;
    next.position = file.GetPosition();
  }
  more = true;
  return AVIMEMO_ST_OK;
}

int32_t ReadItems(avimemo::CFile& file, MemoScratch& scratch, Memo& memo) {
  const avimemo::MemoStrideTable& chain = *scratch.strides;
  const MemoItemEntry* entries = scratch.entries.data();
  // Without item segment 1 the walk found no item at all.
  bool more = chain.haveBase;
  MemoState state;
  state.position = chain.basePosition;
  state.memoRemaining = chain.baseMemoRemaining;
  state.riffRemaining = chain.baseRiffRemaining;
  for (uint32_t n = 1; n <= memo.itemCount; ++n) {
    MemoItem item;
    item.number = static_cast<uint16_t>(n);
    item.entry = entries[n - 1];
    if (more) {
      MemoState next;
      int32_t st = ReadOneItem(file, state, scratch, item, next, more);
      if (st != AVIMEMO_ST_OK) return st;
      state = next;
    }
    memo.items.push_back(item);
  }
  // Only items that exist take part in chains.
  std::vector<MemoItem> present;
  for (const MemoItem& item : memo.items) {
    if (!item.found) break;
    present.push_back(item);
  }
  memo.chains = FindChains(present);
  return AVIMEMO_ST_OK;
}

}  // namespace

MemoScratch::MemoScratch() : strides(std::make_unique<avimemo::MemoStrideTable>()) {}
MemoScratch::~MemoScratch() = default;

int32_t ReadMemo(const std::string& path, MemoScratch& scratch, MovieInfo& movie) {
  HeldFile file;
  avimemo::MemoChunkEntry entry;
  const int32_t walked = LocateMemo(file, path, scratch, entry);
  int32_t st = AVIMEMO_ST_OK;
  if (entry.known && file.IsOpen()) {
    ReadRoot(file, entry, scratch, movie.memo, movie.hasMemo);
    // The first item walk's status counts only when there are items to read.
    if (movie.hasMemo && movie.memo.itemCount != 0) {
      st = walked;
      if (st == AVIMEMO_ST_OK) st = ReadItems(file, scratch, movie.memo);
    }
    // Entries that a failed table read left unwritten read as zero for the
    // next movie, never as this one's.
    std::fill(scratch.entries.begin(), scratch.entries.begin() + movie.memo.itemCount,
              MemoItemEntry{0, 0});
  }
  file.Release();
  return st;
}

}  // namespace avimemo_cli
