#include "core/walker.h"

#include <cstring>

#include "core/byte_order.h"
#include "core/cursor.h"
#include "core/stream.h"

namespace avimemo {
namespace {

// Everything one walk keeps; none of it outlives the call.
struct Walk {
  Cursor cursor;
  const ChunkRequest* requests;
  const WalkOptions& options;
  WalkResumption* resumption;
  uint32_t pendingRequests = 0;
  int32_t iditIndex = -1;
  int32_t iartIndex = -1;
  int32_t ucmtIndex = -1;
  int32_t mnrtIndex = -1;
  int32_t rootIndex = -1;
  int32_t itemIndex = -1;
  uint32_t iditRequests = 0;
  uint32_t iartRequests = 0;
  uint32_t listKindsPending = 0;
  uint32_t privatePending = 0;
  // Every tag, size and list type is read into this area of 4 bytes and a NUL.
  uint8_t field[5] = {0, 0, 0, 0, 0};
  // The top-level chunk being walked has an odd size: a pad byte may follow.
  bool oddChunk = false;

  Walk(CFile& f, const ChunkRequest* r, uint32_t count, const WalkOptions& o)
      : cursor(f), requests(r), options(o), resumption(o.resumption), pendingRequests(count) {}

  void* TargetOf(int32_t index) const { return index != -1 ? requests[index].target : nullptr; }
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
      case REQ_MEMO_ROOT: w.rootIndex = index; ++w.privatePending; break;
      case REQ_MEMO_ITEM: w.itemIndex = index; ++w.privatePending; break;
      default: break;
    }
  }
  w.listKindsPending = (w.iditRequests > 0 ? 1u : 0u) + (w.iartRequests > 0 ? 1u : 0u);
}

// Hands a list of that size to its reader when a request of its kind is
// pending, then passes over whatever the reader left of it.
Status WalkList(Walk& w, uint32_t size) {
  if (w.listKindsPending == 0) return w.cursor.Skip(size);

  Status st = w.cursor.Read4(w.field);
  if (st != ST_OK) return st;
  Cursor::Chunk list(w.cursor, size - 4);
  const ChunkReaders& readers = *w.options.readers;
  if (TagIs(w.field, "hdrl") && w.iditRequests > 0) {
    st = readers.headerList(w.cursor, static_cast<uint8_t*>(w.TargetOf(w.iditIndex)),
                            &w.pendingRequests);
    if (st != ST_OK) return st;
    if (w.iditIndex != -1) {
      --w.iditRequests;
      --w.listKindsPending;
    }
  } else if (TagIs(w.field, "INFO") && w.iartRequests > 0) {
    st = readers.infoList(w.cursor, static_cast<uint8_t*>(w.TargetOf(w.iartIndex)),
                          &w.pendingRequests);
    if (st != ST_OK) return st;
    if (w.iartIndex != -1) {
      --w.iartRequests;
      --w.listKindsPending;
    }
  }
  return w.cursor.Skip(list.Left());
}

// The reader of the sub-chunk whose tag is in w.field, or null.
const SubChunkReader* FindSubChunkReader(const Walk& w) {
  const ChunkReaders& readers = *w.options.readers;
  for (uint32_t i = 0; i < readers.subChunkCount; ++i) {
    if (TagIs(w.field, readers.subChunks[i].tag)) return &readers.subChunks[i];
  }
  return nullptr;
}

// Hands one private sub-chunk to its reader with the targets of its kind,
// and counts those requests as no longer pending in the private area,
// whatever the reader found.  An unknown sub-tag closes the private area for
// the rest of the walk.
Status DispatchPrivate(Walk& w, const SubChunkReader* reader) {
  if (reader == nullptr) {
    w.privatePending = 0;
    return ST_OK;
  }
  SubChunkCall call{w.cursor, nullptr, nullptr, &w.pendingRequests, w.options.context};
  uint32_t handed = 0;
  switch (reader->serves) {
    case PrivateRequest::kNone: break;
    case PrivateRequest::kUserComment:
      call.target = w.TargetOf(w.ucmtIndex);
      handed = w.ucmtIndex != -1 ? 1u : 0u;
      break;
    case PrivateRequest::kMakerNote:
      call.target = w.TargetOf(w.mnrtIndex);
      handed = w.mnrtIndex != -1 ? 1u : 0u;
      break;
    case PrivateRequest::kMemo:
      call.target = w.TargetOf(w.rootIndex);
      call.itemTarget = w.TargetOf(w.itemIndex);
      handed = (w.rootIndex != -1 ? 1u : 0u) + (w.itemIndex != -1 ? 1u : 0u);
      break;
  }
  Status st = reader->read(call);
  if (st == ST_OK) w.privatePending -= handed;
  return st;
}

// Where the walk stands, at the size field of the sub-chunk whose tag is
// in w.field.
WalkPoint PointHere(const Walk& w) {
  WalkPoint p;
  p.position = w.cursor.File().GetPosition();
  std::memcpy(p.tag, w.field, sizeof p.tag);
  p.riffRemaining = w.cursor.Riff();
  p.areaRemaining = w.cursor.Left();
  p.privatePending = w.privatePending;
  p.pendingRequests = w.pendingRequests;
  p.oddJunk = w.oddChunk;
  return p;
}

// The sub-chunks of the private area, which the cursor has entered, from
// the next tag on, or, with tagRead, from the one whose tag is in w.field:
// that one is dispatched whatever is left of the area, as the walk that read
// its tag had found the area not yet used up before the tag took its four
// bytes (a "JUNK" chunk of four bytes holds nothing but the tag of a
// sub-chunk that runs past it).
Status WalkPrivateArea(Walk& w, bool tagRead) {
  while (tagRead || w.cursor.Left() != 0) {
    Status st;
    if (!tagRead) {
      st = w.cursor.Read4(w.field);
      if (st != ST_OK) return st;
    }
    tagRead = false;
    const SubChunkReader* reader = FindSubChunkReader(w);
    if (w.resumption != nullptr && reader != nullptr)
      w.resumption->AtSubChunk(*reader, PointHere(w));
    st = DispatchPrivate(w, reader);
    if (st != ST_OK) return st;
    if (w.privatePending == 0) return w.cursor.Skip(w.cursor.Left());
  }
  return ST_OK;
}

Status WalkJunk(Walk& w, uint32_t size) {
  if (w.privatePending == 0) return w.cursor.Skip(size);
  Cursor::Chunk area(w.cursor, size);
  return WalkPrivateArea(w, false);
}

// The next top-level tag.  After a chunk of odd size a 0x00 byte before it
// is the pad byte that RIFF writers put there, and is passed over; when it
// was the RIFF body's last byte, *bodyEnded is set and no tag is read.
// Fewer than four bytes left of the body after an odd chunk hold no tag:
// they are passed over unread, as what is left of a list is, so that a file
// cut there reads as it would without the pad byte.
Status ReadTopLevelTag(Walk& w, bool* bodyEnded) {
  *bodyEnded = false;
  if (!w.oddChunk) return w.cursor.Read4(w.field);
  if (w.cursor.Riff() < 4) {
    *bodyEnded = true;
    return w.cursor.Skip(w.cursor.Riff());
  }
  uint32_t held = 0;
  Status st = w.cursor.ReadPastPadByte(w.field, &held);
  if (st != ST_OK) return st;
  if (w.cursor.Riff() == 0) {
    *bodyEnded = true;
    return ST_OK;
  }
  return w.cursor.CompleteField4(w.field, held);
}

// One top-level chunk from its tag on.  "LIST" and "JUNK" are entered when
// a pending request may be answered inside; every other chunk ("idx1", the
// movie data, an editor's XMP packet) is passed over by its size.
Status WalkChunk(Walk& w) {
  const bool list = TagIs(w.field, "LIST");
  const bool junk = TagIs(w.field, "JUNK");
  Status st = w.cursor.Read4(w.field);
  if (st != ST_OK) return st;
  const uint32_t size = ReadLE32(w.field);
  w.oddChunk = (size & 1u) != 0;
  if (list) return WalkList(w, size);
  if (junk) return WalkJunk(w, size);
  return w.cursor.Skip(size);
}

// resume: the walk stands at a private sub-chunk's size field, where an
// earlier walk stood (ResumeWhereAnEarlierWalkStood); it goes on from there.
Status WalkTopLevel(Walk& w, const WalkPoint* resume) {
  for (;;) {
    Status st;
    if (resume != nullptr) {
      w.oddChunk = resume->oddJunk;
      Cursor::Chunk area(w.cursor, resume->areaRemaining);
      resume = nullptr;
      st = WalkPrivateArea(w, true);
    } else {
      bool bodyEnded = false;
      st = ReadTopLevelTag(w, &bodyEnded);
      if (st != ST_OK || bodyEnded) return st;
      st = WalkChunk(w);
    }
    if (st != ST_OK) return st;
    if (w.pendingRequests == 0 || w.cursor.Riff() == 0) return ST_OK;
  }
}

// A later walk goes straight to where an earlier one stood, with the
// counters it had there, when the resumption hook knows the file.  Returns
// whether it did.
bool ResumeWhereAnEarlierWalkStood(Walk& w, WalkPoint* point, Status* st) {
  if (w.resumption == nullptr) return false;
  CFile& file = w.cursor.File();
  const uint64_t here = file.GetPosition();
  if (!w.resumption->ResumeAt(w.cursor.Riff(), file.GetLength(), point)) return false;
  if (point->position < here || point->position - here > UINT32_MAX) {
    w.resumption = nullptr;
    return false;
  }
  *st = SkipBytes(file, static_cast<uint32_t>(point->position - here));
  w.cursor.SetRiff(point->riffRemaining);
  w.privatePending = point->privatePending;
  w.pendingRequests = point->pendingRequests;
  std::memcpy(w.field, point->tag, sizeof w.field);
  return true;
}

Status OpenAndVerify(Walk& w, const MoviePath& path) {
  CFile& file = w.cursor.File();
  if (!file.Open(path)) return ST_OPEN_FAILED;
  uint8_t riff[5] = {0, 0, 0, 0, 0};
  if (file.Read(riff, 4) != 4) {
    file.Close();
    return ST_READ_FAILED;
  }
  if (!TagIs(riff, "RIFF")) {
    file.Close();
    return ST_NOT_AVI;
  }
  if (file.Read(w.field, 4) != 4) {
    file.Close();
    return ST_READ_FAILED;
  }
  w.cursor.SetRiff(ReadLE32(w.field));
  Status st = w.cursor.Read(w.field, 4);
  if (st != ST_OK) return st;
  if (!TagIs(w.field, "AVI ")) {
    file.Close();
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
    if (w.cursor.Riff() != 0) {
      WalkPoint point;
      const bool resumed = ResumeWhereAnEarlierWalkStood(w, &point, &st);
      if (st == ST_OK) st = WalkTopLevel(w, resumed ? &point : nullptr);
    }
  }
  // Whatever path the walk took, the file is closed when it returns.
  file.Close();
  return st;
}

}  // namespace avimemo
