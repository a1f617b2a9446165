#include "core/walker.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/stream.h"

namespace avimemo {
namespace {

// Everything one walk keeps; none of it outlives the call.
struct Walk {
  CFile& file;
  const ChunkRequest* requests;
  const WalkOptions& options;
  uint32_t riffRemaining = 0;
  uint32_t chunkRemaining = 0;
  uint32_t pendingRequests = 0;
  int32_t iditIndex = -1;
  int32_t iartIndex = -1;
  int32_t ucmtIndex = -1;
  int32_t mnrtIndex = -1;
  MemoIndexPair memo = {-1, -1};
  uint32_t iditRequests = 0;
  uint32_t iartRequests = 0;
  uint32_t listKindsPending = 0;
  uint32_t privatePending = 0;
  // Every tag, size and list type is read into this area of 4 bytes and a NUL.
  uint8_t field[5] = {0, 0, 0, 0, 0};
  // The top-level chunk being walked has an odd size: a pad byte may follow.
  bool oddChunk = false;
  // Where this walk and the walks after it meet the memo sub-chunk, when
  // the request list allows it; else null.
  MemoChunkEntry* memoEntry = nullptr;

  Walk(CFile& f, const ChunkRequest* r, uint32_t count, const WalkOptions& o)
      : file(f), requests(r), options(o), pendingRequests(count) {}
};

// When several requests share a kind, the later one wins.
void ClassifyRequests(Walk& w, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    int32_t index = static_cast<int32_t>(i);
    switch (w.requests[i].kind) {
      case REQ_IDIT: w.iditIndex = index; ++w.iditRequests; break;
      case REQ_IART: w.iartIndex = index; ++w.iartRequests; break;
      case REQ_UCMT: w.ucmtIndex = index; ++w.privatePending; break;
      case REQ_MNRT: w.mnrtIndex = index; ++w.privatePending; break;
      case REQ_MEMO_ROOT: w.memo.rootIndex = index; ++w.privatePending; break;
      case REQ_MEMO_ITEM: w.memo.itemIndex = index; ++w.privatePending; break;
      default: break;
    }
  }
  w.listKindsPending = (w.iditRequests > 0 ? 1u : 0u) + (w.iartRequests > 0 ? 1u : 0u);
  // The memo entry is for a list of one memo request alone: then everything
  // before the memo sub-chunk is the same in every walk that uses it, as
  // nothing there serves a request.
  const bool oneMemoRequest =
      count == 1 && (w.requests[0].kind == REQ_MEMO_ROOT || w.requests[0].kind == REQ_MEMO_ITEM);
  if (oneMemoRequest) w.memoEntry = w.options.memoEntry;
}

Status ReadFourBytes(Walk& w) { return ReadField4(w.file, w.field, &w.riffRemaining, nullptr); }

// Hands a list of that size to its reader when a request of its kind is
// pending, then passes over whatever the reader left of it.
Status WalkList(Walk& w, uint32_t size) {
  if (w.listKindsPending == 0) return SkipBytes(w.file, size, &w.riffRemaining);

  Status st = ReadFourBytes(w);
  if (st != ST_OK) return st;
  w.chunkRemaining = size - 4;
  const ChunkReaders& readers = *w.options.readers;
  if (TagIs(w.field, "hdrl") && w.iditRequests > 0) {
    st = readers.headerList(w.file, w.iditIndex, w.requests, &w.chunkRemaining,
                            &w.riffRemaining, &w.pendingRequests);
    if (st != ST_OK) return st;
    if (w.iditIndex != -1) {
      --w.iditRequests;
      --w.listKindsPending;
    }
  } else if (TagIs(w.field, "INFO") && w.iartRequests > 0) {
    st = readers.infoList(w.file, w.iartIndex, w.requests, &w.chunkRemaining, &w.riffRemaining,
                          &w.pendingRequests);
    if (st != ST_OK) return st;
    if (w.iartIndex != -1) {
      --w.iartRequests;
      --w.listKindsPending;
    }
  }
  return SkipBytes(w.file, w.chunkRemaining, &w.riffRemaining);
}

// The reader of the sub-chunk whose tag is in w.field, or null.
const SubChunkReader* FindSubChunkReader(const Walk& w) {
  const ChunkReaders& readers = *w.options.readers;
  for (uint32_t i = 0; i < readers.subChunkCount; ++i) {
    if (TagIs(w.field, readers.subChunks[i].tag)) return &readers.subChunks[i];
  }
  return nullptr;
}

// Hands one private sub-chunk to its reader with the requests of its kind,
// and counts those as no longer pending in the private area, whatever the
// reader found.  An unknown sub-tag closes the private area for the rest of
// the walk.
Status DispatchPrivate(Walk& w, const SubChunkReader* reader) {
  if (reader == nullptr) {
    w.privatePending = 0;
    return ST_OK;
  }
  SubChunkCall call{w.file, -1, nullptr, nullptr, &w.chunkRemaining, &w.riffRemaining,
                    &w.pendingRequests, w.options.context};
  uint32_t handed = 0;
  switch (reader->serves) {
    case PrivateRequest::kNone: break;
    case PrivateRequest::kUserComment: call.index = w.ucmtIndex; break;
    case PrivateRequest::kMakerNote: call.index = w.mnrtIndex; break;
    case PrivateRequest::kMemo:
      call.memo = &w.memo;
      handed = (w.memo.rootIndex != -1 ? 1u : 0u) + (w.memo.itemIndex != -1 ? 1u : 0u);
      break;
  }
  if (reader->serves != PrivateRequest::kNone) call.requests = w.requests;
  if (call.index != -1) handed = 1;
  Status st = reader->read(call);
  if (st == ST_OK) w.privatePending -= handed;
  return st;
}

// Keeps where the walk stands, at the size field of the memo sub-chunk
// whose tag is in w.field, for the walks after it.
void RememberMemoEntry(Walk& w, uint32_t remainder) {
  MemoChunkEntry& e = *w.memoEntry;
  e.known = true;
  e.position = w.file.GetPosition();
  std::memcpy(e.tag, w.field, sizeof e.tag);
  e.riffRemaining = w.riffRemaining;
  e.privateRemaining = remainder;
  e.privatePending = w.privatePending;
  e.pendingRequests = w.pendingRequests;
  e.oddJunk = w.oddChunk;
}

// The sub-chunks of the private area from the next tag on, or, with
// tagRead, from the one whose tag is in w.field: that one is dispatched
// whatever the remainder says, as the walk that read its tag had found
// the remainder above zero before the tag took its four bytes (a "JUNK"
// chunk of four bytes holds nothing but the tag of a sub-chunk that runs
// past it).
Status WalkPrivateArea(Walk& w, uint32_t remainder, bool tagRead) {
  while (tagRead || remainder != 0) {
    Status st;
    if (!tagRead) {
      st = ReadFourBytes(w);
      if (st != ST_OK) return st;
      remainder -= 4;
    }
    tagRead = false;
    w.chunkRemaining = remainder;
    const SubChunkReader* reader = FindSubChunkReader(w);
    if (w.memoEntry != nullptr && !w.memoEntry->known && reader != nullptr &&
        reader->serves == PrivateRequest::kMemo) {
      RememberMemoEntry(w, remainder);
    }
    st = DispatchPrivate(w, reader);
    if (st != ST_OK) return st;
    remainder = w.chunkRemaining;
    if (w.privatePending == 0) return SkipBytes(w.file, remainder, &w.riffRemaining);
  }
  return ST_OK;
}

Status WalkJunk(Walk& w, uint32_t size) {
  if (w.privatePending == 0) return SkipBytes(w.file, size, &w.riffRemaining);
  return WalkPrivateArea(w, size, false);
}

// The next top-level tag.  After a chunk of odd size a 0x00 byte before it
// is the pad byte that RIFF writers put there, and is passed over; when it
// was the RIFF body's last byte, *bodyEnded is set and no tag is read.
// Fewer than four bytes left of the body after an odd chunk hold no tag:
// they are passed over unread, as what is left of a list is, so that a file
// cut there reads as it would without the pad byte.
Status ReadTopLevelTag(Walk& w, bool* bodyEnded) {
  *bodyEnded = false;
  if (!w.oddChunk) return ReadFourBytes(w);
  if (w.riffRemaining < 4) {
    *bodyEnded = true;
    return SkipBytes(w.file, w.riffRemaining, &w.riffRemaining);
  }
  uint32_t held = 0;
  Status st = ReadPastPadByte(w.file, w.riffRemaining, w.field, &held, &w.riffRemaining, nullptr);
  if (st != ST_OK) return st;
  if (w.riffRemaining == 0) {
    *bodyEnded = true;
    return ST_OK;
  }
  return CompleteField4(w.file, w.field, held, &w.riffRemaining, nullptr);
}

// One top-level chunk from its tag on.  "LIST" and "JUNK" are entered when
// a pending request may be answered inside; every other chunk ("idx1", the
// movie data, an editor's XMP packet) is passed over by its size.
Status WalkChunk(Walk& w) {
  const bool list = TagIs(w.field, "LIST");
  const bool junk = TagIs(w.field, "JUNK");
  Status st = ReadFourBytes(w);
  if (st != ST_OK) return st;
  const uint32_t size = ReadLE32(w.field);
  w.oddChunk = (size & 1u) != 0;
  if (list) return WalkList(w, size);
  if (junk) return WalkJunk(w, size);
  return SkipBytes(w.file, size, &w.riffRemaining);
}

// resumeAtMemo: the walk stands at the memo sub-chunk's size field, as an
// earlier walk left it (ResumeAtMemo); it goes on from there.
Status WalkTopLevel(Walk& w, bool resumeAtMemo) {
  for (;;) {
    Status st;
    if (resumeAtMemo) {
      resumeAtMemo = false;
      w.oddChunk = w.memoEntry->oddJunk;
      st = WalkPrivateArea(w, w.memoEntry->privateRemaining, true);
    } else {
      bool bodyEnded = false;
      st = ReadTopLevelTag(w, &bodyEnded);
      if (st != ST_OK) return st;
      if (bodyEnded) {
        w.file.Close();
        return ST_OK;
      }
      st = WalkChunk(w);
    }
    if (st != ST_OK) return st;
    if (w.pendingRequests == 0 || w.riffRemaining == 0) {
      w.file.Close();
      return ST_OK;
    }
  }
}

// A later walk goes straight to where the first one met the memo sub-chunk,
// with the counters it had there, when the file is the one that walk read.
// Returns whether it did.
bool ResumeAtMemo(Walk& w, Status* st) {
  if (w.memoEntry == nullptr) return false;
  MemoChunkEntry& e = *w.memoEntry;
  if (!e.known) {
    e.riffAtOpen = w.riffRemaining;
    e.length = w.file.GetLength();
    return false;
  }
  const uint64_t here = w.file.GetPosition();
  if (e.riffAtOpen != w.riffRemaining || e.length != w.file.GetLength() || e.position < here ||
      e.position - here > UINT32_MAX) {
    w.memoEntry = nullptr;
    return false;
  }
  uint32_t ignored = 0;
  *st = SkipBytes(w.file, static_cast<uint32_t>(e.position - here), &ignored);
  w.riffRemaining = e.riffRemaining;
  w.privatePending = e.privatePending;
  w.pendingRequests = e.pendingRequests;
  std::memcpy(w.field, e.tag, sizeof w.field);
  return true;
}

Status OpenAndVerify(Walk& w, const MoviePath& path) {
  if (!w.file.Open(path, 0)) return ST_OPEN_FAILED;
  uint8_t riff[5] = {0, 0, 0, 0, 0};
  if (w.file.Read(riff, 4) != 4) {
    w.file.Close();
    return ST_READ_FAILED;
  }
  if (!TagIs(riff, "RIFF")) {
    w.file.Close();
    return ST_NOT_AVI;
  }
  if (w.file.Read(w.field, 4) != 4) {
    w.file.Close();
    return ST_READ_FAILED;
  }
  w.riffRemaining = ReadLE32(w.field);
  Status st = ReadExact(w.file, w.field, 4, &w.riffRemaining);
  if (st != ST_OK) return st;
  if (!TagIs(w.field, "AVI ")) {
    w.file.Close();
    return ST_NOT_AVI;
  }
  return ST_OK;
}

}  // namespace

Status ScanAviFileWith(CFile& file, const MoviePath& path, const ChunkRequest* requests,
                       uint32_t count, const WalkOptions& options) {
  Walk w(file, requests, count, options);
  Status st = OpenAndVerify(w, path);
  if (st == ST_OK) {
    ClassifyRequests(w, count);
    if (w.riffRemaining == 0) {
      file.Close();
    } else {
      bool resumed = ResumeAtMemo(w, &st);
      if (st == ST_OK) st = WalkTopLevel(w, resumed);
    }
  }
  // Whatever path the walk took, the file is closed when it returns.
  file.Close();
  return st;
}

}  // namespace avimemo
