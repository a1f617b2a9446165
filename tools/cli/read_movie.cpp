#include "read_movie.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "avimemo.h"
#include "chunks/user_comment.h"
#include "core/request.h"
#include "core/walker.h"
#include "failure_reason.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "memo_chains.h"
#include "camera_text.h"
#include "strict_file.h"

namespace avimemo_cli {

namespace {

using avimemo::ChunkRequest;
using avimemo::MakeRequest;

constexpr size_t kListTextCap = 256;
constexpr int16_t kNoCharCode = -1;  // no code the library writes

// A barcode record is at most one item segment long (its length field is 16
// bits), and laying it out at most doubles it (one NUL per field), so a
// buffer of this size never fills: a target length still equal to the
// capacity after the walk means that no fields were laid out.
constexpr uint32_t kItemBufferCap = 2 * 65536 + 64;
constexpr uint32_t kNoOffset = 0xFFFFFFFFu;

// Scratch memory of one worker, kept for the next movie.
struct Scratch {
  std::vector<MemoItemEntry> entries = std::vector<MemoItemEntry>(AVIMEMO_MAX_ITEM_ENTRIES);
  std::vector<uint8_t> itemBuffer = std::vector<uint8_t>(kItemBufferCap);
  std::vector<uint32_t> offsets = std::vector<uint32_t>(AVIMEMO_MAX_FIELD_OFFSETS);
  std::vector<uint8_t> rootText1 = std::vector<uint8_t>(AVIMEMO_MEMO_TEXT_CAP);
  std::vector<uint8_t> rootText2 = std::vector<uint8_t>(AVIMEMO_MEMO_TEXT_CAP);
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

std::string Bytes(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

// The user comment through the export.  The export does not say how long the
// text is and adds no NUL, so it is read twice into buffers filled with
// different bytes: the comment is what both calls wrote.
void ReadComment(const std::string& path, MovieInfo& movie) {
  char zeros[AVIMEMO_COMMENT_CAP], ones[AVIMEMO_COMMENT_CAP];
  std::memset(zeros, 0x00, sizeof zeros);
  std::memset(ones, 0xFF, sizeof ones);
  int16_t code = kNoCharCode, code2 = kNoCharCode;
  GetAVIMemoFile(path.c_str(), &code, zeros);
  if (code == kNoCharCode) return;
  GetAVIMemoFile(path.c_str(), &code2, ones);
  size_t length = 0;
  while (length < sizeof zeros && zeros[length] == ones[length]) ++length;
  movie.hasComment = true;
  movie.commentCharCode = code;
  movie.comment.assign(zeros, length);
}

void ReadShooting(const ShootingInfo& info, MovieInfo& movie) {
  movie.shooting = info;
  movie.latitude.ref = info.latitudeRef[0];
  movie.longitude.ref = info.longitudeRef[0];
  std::memcpy(movie.latitude.rational, info.latitude, sizeof info.latitude);
  std::memcpy(movie.longitude.rational, info.longitude, sizeof info.longitude);
  // GetAVIMemoFileInfo clears the position before its walk: all zero is none.
  movie.hasGps = !IsEmpty(movie.latitude) || !IsEmpty(movie.longitude);
}

// The memo root through the export; the character code doubles as the sign
// that the root segment was read.
void ReadRootRecord(const std::string& path, Scratch& scratch, MovieInfo& movie) {
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = kNoCharCode;
  GetAVIZMetaRootFileEx(path.c_str(), &count, &code, &length1,
                        reinterpret_cast<char*>(scratch.rootText1.data()), &length2,
                        reinterpret_cast<char*>(scratch.rootText2.data()), scratch.entries.data(),
                        static_cast<uint32_t>(scratch.entries.size()));
  if (code == kNoCharCode) return;
  // A text whose read failed keeps its declared, uncapped length.
  if (length1 > AVIMEMO_MEMO_TEXT_CAP) length1 = AVIMEMO_MEMO_TEXT_CAP;
  if (length2 > AVIMEMO_MEMO_TEXT_CAP) length2 = AVIMEMO_MEMO_TEXT_CAP;
  movie.hasMemo = true;
  movie.memo.itemCount = count;
  movie.memo.charCode = code;
  movie.memo.text1 = Bytes(scratch.rootText1.data(), length1);
  movie.memo.text2 = Bytes(scratch.rootText2.data(), length2);
}

// One item segment through the walker.  Returns the walk's status; found
// tells whether the memo chunk holds the item at all.
int32_t ReadItem(const std::string& path, uint16_t number, Scratch& scratch, MemoItem& item) {
  // nextItem is written only for a segment that exists; two different
  // starting values tell "not written" from a segment that names one of them.
  static const uint16_t kUnset[2] = {0xFFFF, 0xFFFE};
  avimemo::MemoItemTarget target{};
  for (uint16_t unset : kUnset) {
    std::fill(scratch.offsets.begin(), scratch.offsets.end(), kNoOffset);
    target = avimemo::MemoItemTarget{};
    target.itemNumber = number;
    target.buffer = scratch.itemBuffer.data();
    target.length = kItemBufferCap;
    target.offsets = scratch.offsets.data();
    target.nextItem = unset;
    target.offsetCapacity = static_cast<uint32_t>(scratch.offsets.size());
    ChunkRequest request;
    MakeRequest(request, "cmem", avimemo::REQ_MEMO_ITEM, &target);
    int32_t st = avimemo::ScanAviFile(path.c_str(), &request, 1);
    if (st != AVIMEMO_ST_OK) return st;
    if (target.nextItem != unset) break;
    if (unset == kUnset[1]) return AVIMEMO_ST_OK;  // both stayed: no such segment
  }
  item.found = true;
  item.nextItem = target.nextItem;
  item.barcode = target.length != kItemBufferCap;
  if (!item.barcode) return AVIMEMO_ST_OK;
  item.fieldCount = target.fieldCount;
  const uint32_t length = target.length;
  uint32_t started = 0;
  while (started < target.fieldCount && started < target.offsetCapacity &&
         scratch.offsets[started] != kNoOffset)
    ++started;
  for (uint32_t j = 0; j < started; ++j) {
    uint32_t begin = scratch.offsets[j];
    // Fields are separated by one NUL; the last one runs to the end.
    uint32_t end = j + 1 < started ? scratch.offsets[j + 1] - 1 : length;
    if (end > length) end = length;
    if (begin > end) begin = end;
    item.fields.push_back(Bytes(scratch.itemBuffer.data() + begin, end - begin));
  }
  return AVIMEMO_ST_OK;
}

int32_t ReadItems(const std::string& path, Scratch& scratch, Memo& memo) {
  const uint32_t declared = memo.itemCount;
  const uint32_t listed = declared < kMaxListedItems ? declared : kMaxListedItems;
  memo.itemsNotListed = declared - listed;
  // Item segments are numbered by position: after the first one missing,
  // none of the higher numbers can be there, and their walks are spared.
  bool missing = false;
  for (uint32_t n = 1; n <= listed; ++n) {
    MemoItem item;
    item.number = static_cast<uint16_t>(n);
    item.entry = scratch.entries[n - 1];
    if (!missing) {
      int32_t st = ReadItem(path, item.number, scratch, item);
      if (st != AVIMEMO_ST_OK) return st;
      missing = !item.found;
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

// One walk over the whole RIFF body with every kind of request, on a file
// that refuses to seek past its end: it checks the structure that the other
// walks may stop short of, and brings the raw date and the whole artist.
int32_t CheckWalk(const std::string& path, MovieInfo& movie) {
  uint8_t date[kListTextCap] = {}, artist[kListTextCap] = {}, comment[kListTextCap] = {},
          makerNote[kListTextCap] = {};
  int16_t commentCode = 0;
  avimemo::UserCommentTarget commentTarget{&commentCode, comment};

  Scratch& scratch = ThreadScratch();
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = 0;
  avimemo::MemoRootTarget root{&count,
                               &code,
                               &length1,
                               scratch.rootText1.data(),
                               &length2,
                               scratch.rootText2.data(),
                               scratch.entries.data(),
                               static_cast<uint32_t>(scratch.entries.size())};
  // Item 0 matches no segment, so every item segment's header is read.
  avimemo::MemoItemTarget items{};
  items.itemNumber = 0;
  items.buffer = scratch.itemBuffer.data();
  items.length = kItemBufferCap;
  items.offsets = scratch.offsets.data();

  ChunkRequest requests[7];
  MakeRequest(requests[0], "IDIT", avimemo::REQ_IDIT, date);
  MakeRequest(requests[1], "IART", avimemo::REQ_IART, artist);
  MakeRequest(requests[2], "ucmt", avimemo::REQ_UCMT, &commentTarget);
  MakeRequest(requests[3], "mnrt", avimemo::REQ_MNRT, makerNote);
  MakeRequest(requests[4], "cmem", avimemo::REQ_MEMO_ROOT, &root);
  MakeRequest(requests[5], "cmem", avimemo::REQ_MEMO_ITEM, &items);
  // A kind that no chunk serves keeps the walk going to the end of the body.
  MakeRequest(requests[6], "none", 0, nullptr);

  StrictFile file;
  int32_t st = avimemo::ScanAviFileWith(file, path.c_str(), requests, 7);
  if (st != AVIMEMO_ST_OK) return st;
  movie.dateText = WithoutTrailingNuls(Bytes(date, sizeof date));
  movie.hasDate = !movie.dateText.empty();
  movie.artist = WithoutTrailingNuls(Bytes(artist, sizeof artist));
  movie.hasArtist = !movie.artist.empty();
  return AVIMEMO_ST_OK;
}

}  // namespace

MovieInfo ReadMovie(const std::string& path) {
  MovieInfo movie;
  movie.path = path;
  auto fail = [&](int32_t st) {
    movie.ok = false;
    movie.error = FailureReason(st, path);
    return movie;
  };

  std::string problem = PathProblem(path);
  if (!problem.empty()) {
    movie.error = problem;
    return movie;
  }

  ShootingInfo info = {};
  int32_t st = GetAVIMemoFileInfo(path.c_str(), &info);
  if (st != AVIMEMO_ST_OK) return fail(st);
  ReadShooting(info, movie);

  st = CheckWalk(path, movie);
  if (st != AVIMEMO_ST_OK) return fail(st);

  ReadComment(path, movie);
  Scratch& scratch = ThreadScratch();
  ReadRootRecord(path, scratch, movie);
  if (movie.hasMemo) {
    st = ReadItems(path, scratch, movie.memo);
    if (st != AVIMEMO_ST_OK) return fail(st);
  }
  movie.ok = true;
  return movie;
}

}  // namespace avimemo_cli
