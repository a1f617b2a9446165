#include "core/walker.h"

#include <cstring>

#include "chunks/gps.h"
#include "chunks/header_list.h"
#include "chunks/maker_note.h"
#include "chunks/skipped_chunks.h"
#include "chunks/user_comment.h"
#include "core/byte_order.h"
#include "core/stream.h"
#include "memo/memo_chain_cache.h"
#include "memo/memo_chunk.h"
#include "memo/memo_item.h"

namespace avimemo {
namespace {

thread_local WalkFileHook g_fileHook = nullptr;
thread_local void* g_fileHookContext = nullptr;

// Everything one walk keeps; none of it outlives the call.
struct Walk {
  CFile& file;
  const ChunkRequest* requests;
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
  uint8_t tag[5] = {0, 0, 0, 0, 0};
  // A barcode-chain walk (one item request alone) keeps where it met the
  // memo sub-chunk here for the walks after it.
  MemoChainCache* chain = nullptr;

  Walk(CFile& f, const ChunkRequest* r, uint32_t count)
      : file(f), requests(r), pendingRequests(count) {}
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
  // Only then is everything before the memo sub-chunk the same in every
  // walk of the chain: nothing there serves a request or depends on the item.
  if (count == 1 && w.requests[0].kind == REQ_MEMO_ITEM)
    w.chain = static_cast<const MemoItemTarget*>(w.requests[0].target)->chain;
}

Status ReadField(Walk& w) { return ReadField4(w.file, w.tag, &w.riffRemaining, nullptr); }

// Hands a list to its reader when a request of its kind is pending, then
// passes over whatever the reader left of it.
Status WalkList(Walk& w) {
  Status st = ReadField(w);
  if (st != ST_OK) return st;
  uint32_t size = ReadLE32(w.tag);
  if (w.listKindsPending == 0) return SkipBytes(w.file, size, &w.riffRemaining);

  st = ReadField(w);
  if (st != ST_OK) return st;
  w.chunkRemaining = size - 4;
  if (TagIs(w.tag, "hdrl") && w.iditRequests > 0) {
    st = ReadHeaderList(w.file, w.iditIndex, w.requests, &w.chunkRemaining, &w.riffRemaining,
                        &w.pendingRequests);
    if (st != ST_OK) return st;
    if (w.iditIndex != -1) {
      --w.iditRequests;
      --w.listKindsPending;
    }
  } else if (TagIs(w.tag, "INFO") && w.iartRequests > 0) {
    st = ReadInfoList(w.file, w.iartIndex, w.requests, &w.chunkRemaining, &w.riffRemaining,
                      &w.pendingRequests);
    if (st != ST_OK) return st;
    if (w.iartIndex != -1) {
      --w.iartRequests;
      --w.listKindsPending;
    }
  }
  return SkipBytes(w.file, w.chunkRemaining, &w.riffRemaining);
}

// Hands one private sub-chunk to its reader; an unknown sub-tag closes the
// private area for the rest of the walk.
Status DispatchPrivate(Walk& w) {
  Status st;
  if (TagIs(w.tag, "ucmt")) {
    st = ReadUserComment(w.file, w.ucmtIndex, w.requests, &w.chunkRemaining, &w.riffRemaining,
                         &w.pendingRequests);
    if (st == ST_OK && w.ucmtIndex != -1) --w.privatePending;
  } else if (TagIs(w.tag, "mnrt")) {
    st = ReadMakerNote(w.file, w.mnrtIndex, w.requests, &w.chunkRemaining, &w.riffRemaining,
                       &w.pendingRequests);
    if (st == ST_OK && w.mnrtIndex != -1) --w.privatePending;
  } else if (TagIs(w.tag, "cmem")) {
    st = ReadMemoChunk(w.file, &w.memo, w.requests, &w.chunkRemaining, &w.riffRemaining,
                       &w.pendingRequests);
    if (st == ST_OK) {
      if (w.memo.rootIndex != -1) --w.privatePending;
      if (w.memo.itemIndex != -1) --w.privatePending;
    }
  } else if (TagIs(w.tag, "zdc2") || TagIs(w.tag, "thum")) {
    st = SkipPrivateChunk(w.file, -1, nullptr, &w.chunkRemaining, &w.riffRemaining,
                          &w.pendingRequests);
  } else if (TagIs(w.tag, "sgps")) {
    st = ReadGpsChunk(w.file, &w.chunkRemaining, &w.riffRemaining);
  } else if (TagIs(w.tag, "egps")) {
    st = SkipEvenSizedChunk(w.file, &w.chunkRemaining, &w.riffRemaining);
  } else {
    w.privatePending = 0;
    st = ST_OK;
  }
  return st;
}

// The sub-chunks of the private area from the next tag on, or, with
// tagRead, from the one whose tag is in w.tag.
Status WalkPrivateArea(Walk& w, uint32_t remainder, bool tagRead) {
  while (remainder != 0) {
    Status st;
    if (!tagRead) {
      st = ReadField(w);
      if (st != ST_OK) return st;
      remainder -= 4;
    }
    tagRead = false;
    w.chunkRemaining = remainder;
    if (w.chain != nullptr && !w.chain->entry.known && TagIs(w.tag, "cmem")) {
      MemoChunkEntry& e = w.chain->entry;
      e.known = true;
      e.position = w.file.GetPosition();
      e.riffRemaining = w.riffRemaining;
      e.privateRemaining = remainder;
      e.privatePending = w.privatePending;
      e.pendingRequests = w.pendingRequests;
    }
    st = DispatchPrivate(w);
    if (st != ST_OK) return st;
    remainder = w.chunkRemaining;
    if (w.privatePending == 0) return SkipBytes(w.file, remainder, &w.riffRemaining);
  }
  return ST_OK;
}

Status WalkJunk(Walk& w) {
  Status st = ReadField(w);
  if (st != ST_OK) return st;
  uint32_t remainder = ReadLE32(w.tag);
  if (w.privatePending == 0) return SkipBytes(w.file, remainder, &w.riffRemaining);
  return WalkPrivateArea(w, remainder, false);
}

// resumeAtMemo: the walk stands at the memo sub-chunk's size field, as an
// earlier walk of the chain left it (ResumeAtMemo); it goes on from there.
Status WalkTopLevel(Walk& w, bool resumeAtMemo) {
  for (;;) {
    Status st;
    if (resumeAtMemo) {
      resumeAtMemo = false;
      st = WalkPrivateArea(w, w.chain->entry.privateRemaining, true);
    } else {
      st = ReadField(w);
      if (st != ST_OK) return st;
      if (TagIs(w.tag, "LIST")) {
        st = WalkList(w);
      } else if (TagIs(w.tag, "JUNK")) {
        st = WalkJunk(w);
      } else if (TagIs(w.tag, "idx1")) {
        st = ReadField(w);
        if (st == ST_OK) st = SkipBytes(w.file, ReadLE32(w.tag), &w.riffRemaining);
      } else {
        w.file.Close();
        return ST_NOT_AVI;
      }
    }
    if (st != ST_OK) return st;
    if (w.pendingRequests == 0 || w.riffRemaining == 0) {
      w.file.Close();
      return ST_OK;
    }
  }
}

// A later walk of a barcode chain goes straight to where the first one met
// the memo sub-chunk, with the counters it had there, when the file is the
// one that walk read.  Returns whether it did.
bool ResumeAtMemo(Walk& w, Status* st) {
  if (w.chain == nullptr) return false;
  MemoChunkEntry& e = w.chain->entry;
  if (!e.known) {
    e.riffAtOpen = w.riffRemaining;
    e.length = w.file.GetLength();
    return false;
  }
  const uint64_t here = w.file.GetPosition();
  if (e.riffAtOpen != w.riffRemaining || e.length != w.file.GetLength() || e.position < here ||
      e.position - here > UINT32_MAX) {
    w.chain = nullptr;
    return false;
  }
  uint32_t ignored = 0;
  *st = SkipBytes(w.file, static_cast<uint32_t>(e.position - here), &ignored);
  w.riffRemaining = e.riffRemaining;
  w.privatePending = e.privatePending;
  w.pendingRequests = e.pendingRequests;
  std::memcpy(w.tag, "cmem", 4);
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
  if (w.file.Read(w.tag, 4) != 4) {
    w.file.Close();
    return ST_READ_FAILED;
  }
  w.riffRemaining = ReadLE32(w.tag);
  Status st = ReadExact(w.file, w.tag, 4, &w.riffRemaining);
  if (st != ST_OK) return st;
  if (!TagIs(w.tag, "AVI ")) {
    w.file.Close();
    return ST_NOT_AVI;
  }
  return ST_OK;
}

}  // namespace

Status ScanAviFileWith(CFile& file, const MoviePath& path, const ChunkRequest* requests,
                       uint32_t count) {
  Walk w(file, requests, count);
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

Status ScanAviFile(const MoviePath& path, const ChunkRequest* requests, uint32_t count) {
  if (g_fileHook != nullptr) {
    CFile* file = g_fileHook(g_fileHookContext);
    if (file != nullptr) return ScanAviFileWith(*file, path, requests, count);
  }
  CFile file;
  return ScanAviFileWith(file, path, requests, count);
}

void SetWalkFileHook(WalkFileHook hook, void* context) {
  g_fileHook = hook;
  g_fileHookContext = context;
}

}  // namespace avimemo
