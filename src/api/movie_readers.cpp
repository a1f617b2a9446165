/*
 * Connects the walker to the chunk readers of a movie. The walker hands each adapter a
 * SubChunkCall with untyped pointers; the adapter casts them to the types its reader takes and
 * passes the cursor on. Those casts are unchecked, so a request must carry the target type that
 * belongs to its kind.
 */
#include "api/movie_readers.h"

#include "chunks/header_list.h"
#include "chunks/maker_note.h"
#include "chunks/skipped_chunks.h"
#include "chunks/user_comment.h"
#include "memo/memo_chunk.h"

namespace avimemo {
namespace {

ReaderContext* ContextOf(const SubChunkCall& c) { return static_cast<ReaderContext*>(c.context); }

Status UserComment(const SubChunkCall& c) {
  return ReadUserComment(c.cursor, static_cast<const UserCommentTarget*>(c.target),
                         c.pendingRequests);
}

Status MakerNote(const SubChunkCall& c) {
  return ReadMakerNote(c.cursor, static_cast<uint8_t*>(c.target), c.pendingRequests);
}

Status Memo(const SubChunkCall& c) {
  ReaderContext* context = ContextOf(c);
  // Root and item requests are served by this one reader, each through its own target pointer. A
  // walk without a context gets a default MemoContext.
  return ReadMemoChunk(c.cursor, static_cast<const MemoRootTarget*>(c.target),
                       static_cast<MemoItemTarget*>(c.itemTarget), c.pendingRequests,
                       context != nullptr ? context->memo : MemoContext());
}

Status Skip(const SubChunkCall& c) { return SkipPrivateChunk(c.cursor); }

Status Gps(const SubChunkCall& c) {
  GpsRecord dropped = {};
  ReaderContext* context = ContextOf(c);
  // ReadGpsChunk stores through a reference and also moves the cursor past the sub-chunk, so it
  // needs a record even when nobody wants the position.
  GpsRecord& record = context != nullptr && context->gps != nullptr ? *context->gps : dropped;
  return ReadGpsChunk(c.cursor, record);
}

Status SkipEvenSized(const SubChunkCall& c) { return SkipEvenSizedChunk(c.cursor); }

// The private area's sub-chunks, in the order the walker compares them.
const SubChunkReader kSubChunks[] = {
    {"ucmt", PrivateRequest::kUserComment, UserComment},
    {"mnrt", PrivateRequest::kMakerNote, MakerNote},
    {"cmem", PrivateRequest::kMemo, Memo},
    {"zdc2", PrivateRequest::kNone, Skip},
    {"thum", PrivateRequest::kNone, Skip},
    {"sgps", PrivateRequest::kNone, Gps},
    {"egps", PrivateRequest::kNone, SkipEvenSized},
};

const ChunkReaders kMovieReaders = {ReadHeaderList, ReadInfoList, kSubChunks,
                                    sizeof kSubChunks / sizeof kSubChunks[0]};

}  // namespace

WalkOptions MovieWalk(ReaderContext* context, WalkResumption* resumption) {
  WalkOptions options;
  // The options keep only a pointer; the table is static, so it outlives them.
  options.readers = &kMovieReaders;
  options.context = context;
  options.resumption = resumption;
  return options;
}

}  // namespace avimemo
