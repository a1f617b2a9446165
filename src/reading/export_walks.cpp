#include "reading/export_walks.h"

#include <cstring>
#include <vector>

#include "api/movie_readers.h"
#include "chunks/user_comment.h"
#include "memo/memo_item.h"
#include "memo/memo_root.h"
#include "core/byte_order.h"
#include "core/walker.h"
#include "reading/buffer_file.h"
#include "reading/item_lister.h"

namespace avimemo {
namespace {

// The context of a walk whose user comment reader notes where the sub-chunk
// it served stood, so that the comment's length is known: the export writes
// min(size - 8, 256) bytes and says nothing of how many.
struct NotingContext : ReaderContext {
  bool served = false;
  uint64_t servedAt = 0;
};

Status (*g_userComment)(const SubChunkCall&) = nullptr;

Status NotingUserComment(const SubChunkCall& c) {
  NotingContext* context = static_cast<NotingContext*>(c.context);
  const uint64_t at = c.cursor.File().GetPosition();
  const uint32_t before = *c.pendingRequests;
  const Status st = g_userComment(c);
  if (st == ST_OK && *c.pendingRequests < before) {
    context->served = true;
    context->servedAt = at;
  }
  return st;
}

// The exports' readers, with the comment's noted.
const ChunkReaders& NotingReaders() {
  static SubChunkReader rows[16];
  static ChunkReaders readers = [] {
    ChunkReaders r = *MovieWalk().readers;
    for (uint32_t i = 0; i < r.subChunkCount && i < 16; ++i) {
      rows[i] = r.subChunks[i];
      if (rows[i].serves == PrivateRequest::kUserComment) {
        g_userComment = rows[i].read;
        rows[i].read = NotingUserComment;
      }
    }
    r.subChunks = rows;
    return r;
  }();
  return readers;
}

Status Walk(MovieBytes& bytes, const ChunkRequest* requests, uint32_t count,
            const WalkOptions& options) {
  BufferFile file(bytes);
  return ScanAviFileWith(file, MoviePath(""), requests, count, options);
}

}  // namespace

uint32_t CommentLength(MovieBytes& bytes, uint64_t sizeAt) {
  uint8_t field[4] = {0, 0, 0, 0};
  bytes.ReadAt(sizeAt, field, 4);
  const uint32_t n = ReadLE32(field);
  return n <= 8 ? 0 : (n - 8 < 256 ? n - 8 : 256);
}

CommentReading CommentByItsWalk(MovieBytes& bytes) {
  CommentReading out;
  int16_t code = 0;
  uint8_t text[256];
  const UserCommentTarget target{&code, text};
  const ChunkRequest request{REQ_UCMT, const_cast<UserCommentTarget*>(&target)};
  NotingContext context;
  WalkOptions options;
  options.readers = &NotingReaders();
  options.context = &context;
  Walk(bytes, &request, 1, options);
  if (!context.served) return out;
  out.written = true;
  out.charCode = code;
  out.text.assign(reinterpret_cast<const char*>(text), CommentLength(bytes, context.servedAt));
  return out;
}

Status ShootingByItsWalk(MovieBytes& bytes, ShootingWalk& walk) {
  ChunkRequest requests[3];
  ReaderContext context;
  ShootingRequests(walk, requests, context);
  return Walk(bytes, requests, 3, MovieWalk(&context));
}

namespace {

// The root's variables, filled with one byte before a walk.
struct RootVariables {
  explicit RootVariables(uint8_t fill)
      : text1(kMemoTextCap, fill), text2(kMemoTextCap, fill), entries(AVIMEMO_MAX_ITEM_ENTRIES) {
    std::memset(&itemCount, fill, sizeof itemCount);
    std::memset(&charCode, fill, sizeof charCode);
    std::memset(&text1Length, fill, sizeof text1Length);
    std::memset(&text2Length, fill, sizeof text2Length);
    std::memset(static_cast<void*>(entries.data()), fill, entries.size() * sizeof(ItemEntry));
  }
  void Walk(MovieBytes& bytes) {
    const MemoRootTarget target{&itemCount,        &charCode, &text1Length,
                                text1.data(),      &text2Length, text2.data(),
                                entries.data(),    static_cast<uint32_t>(entries.size())};
    const ChunkRequest request{REQ_MEMO_ROOT, const_cast<MemoRootTarget*>(&target)};
    ::avimemo::Walk(bytes, &request, 1, MovieWalk());
  }
  uint16_t itemCount, text1Length, text2Length;
  int16_t charCode;
  std::vector<uint8_t> text1, text2;
  std::vector<ItemEntry> entries;
};

template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The bytes both walks wrote alike: the text written.
std::string CommonPrefix(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t n = 0;
  while (n < a.size() && a[n] == b[n]) ++n;
  return std::string(reinterpret_cast<const char*>(a.data()), n);
}

}  // namespace

RootReading RootByItsWalk(MovieBytes& bytes) {
  // Every byte of the two fills differs, so what a walk wrote is what both
  // hold alike.
  RootVariables a(0x00), b(0xFF);
  a.Walk(bytes);
  b.Walk(bytes);
  RootReading out;
  out.itemCountWritten = Same(a.itemCount, b.itemCount);
  out.itemCount = a.itemCount;
  out.charCodeWritten = Same(a.charCode, b.charCode);
  out.charCode = a.charCode;
  out.text1LengthWritten = Same(a.text1Length, b.text1Length);
  out.text1Length = a.text1Length;
  out.text2LengthWritten = Same(a.text2Length, b.text2Length);
  out.text2Length = a.text2Length;
  out.text1 = CommonPrefix(a.text1, b.text1);
  out.text2 = CommonPrefix(a.text2, b.text2);
  for (size_t i = 0; i < a.entries.size() && Same(a.entries[i], b.entries[i]); ++i)
    out.entries.push_back(a.entries[i]);
  return out;
}

ItemWalks ItemsByTheirWalks(MovieBytes& bytes) {
  EveryItemListing listing(bytes);
  ReaderContext context;
  context.memo.listing = &listing;
  context.memo.lister = ListEveryItem;
  MemoItemTarget unused{};
  const ChunkRequest request{REQ_MEMO_ITEM, &unused};
  ItemWalks out;
  out.laterStatus = Walk(bytes, &request, 1, MovieWalk(&context));
  out.items = std::move(listing.read);
  return out;
}

CheckWalk CheckByItsWalk(MovieBytes& bytes) {
  uint8_t date[256] = {}, artist[256] = {}, makerNote[256] = {}, comment[256];
  int16_t commentCode = 0;
  const UserCommentTarget commentTarget{&commentCode, comment};
  uint16_t count = 0, length1 = 0, length2 = 0;
  int16_t code = 0;
  std::vector<uint8_t> text1(kMemoTextCap), text2(kMemoTextCap);
  // Its item table is read but not kept: no entry is written.
  const MemoRootTarget root{&count, &code, &length1, text1.data(), &length2, text2.data(),
                            nullptr, 0};
  // Item 0 matches no segment, so every item segment's header is read, and
  // nothing is written through buffer or offsets.
  uint8_t none = 0;
  MemoItemTarget items{};
  items.itemNumber = 0;
  items.buffer = &none;
  items.length = 1;
  const ChunkRequest requests[7] = {
      {REQ_IDIT, date},
      {REQ_IART, artist},
      {REQ_UCMT, const_cast<UserCommentTarget*>(&commentTarget)},
      {REQ_MNRT, makerNote},
      {REQ_MEMO_ROOT, const_cast<MemoRootTarget*>(&root)},
      {REQ_MEMO_ITEM, &items},
      // A kind that no chunk serves keeps the walk going to the end of the body.
      {0, nullptr},
  };
  BufferFile file(bytes);
  file.SetStrict(true);
  CheckWalk out;
  ReaderContext context;
  context.gps = &out.gps;
  out.status = ScanAviFileWith(file, MoviePath(""), requests, 7, MovieWalk(&context));
  out.ranOut = file.RanOut();
  out.endedBetween = file.EndedBetween();
  return out;
}

}  // namespace avimemo
