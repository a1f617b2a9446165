/*
 * Connects the walker to the code that reads each kind of chunk. A constant table pairs every
 * private sub-chunk tag with a small adapter, which unpacks the walker's SubChunkCall into the
 * arguments its chunk reader takes. MovieWalk puts that table into the options of a walk together
 * with the caller's context, where the GPS and memo adapters find their shared state. Nothing is
 * kept here between walks.
 */
#include "api/movie_readers.h"

#include "chunks/header_list.h"
#include "chunks/maker_note.h"
#include "chunks/skipped_chunks.h"
#include "chunks/user_comment.h"

namespace avimemo {
namespace {

// The cast is unchecked: a walk that uses these readers must carry a ReaderContext or null as its
// context, and adapters that use the result test it for null.
ReaderContext* ContextOf(const SubChunkCall& c) { return static_cast<ReaderContext*>(c.context); }

Status UserComment(const SubChunkCall& c) {
  return ReadUserComment(c.file, c.index, c.requests, c.chunkRemaining, c.riffRemaining,
                         c.pendingRequests);
}

Status MakerNote(const SubChunkCall& c) {
  return ReadMakerNote(c.file, c.index, c.requests, c.chunkRemaining, c.riffRemaining,
                       c.pendingRequests);
}

Status Memo(const SubChunkCall& c) {
  ReaderContext* context = ContextOf(c);
  // A walk without a context gets a default MemoContext, so the memo reader has one to work with
  // either way.
  return ReadMemoChunk(c.file, c.memo, c.requests, c.chunkRemaining, c.riffRemaining,
                       c.pendingRequests, context != nullptr ? context->memo : MemoContext());
}

Status Skip(const SubChunkCall& c) {
  return SkipPrivateChunk(c.file, -1, nullptr, c.chunkRemaining, c.riffRemaining,
                          c.pendingRequests);
}

Status Gps(const SubChunkCall& c) {
  GpsRecord dropped = {};
  ReaderContext* context = ContextOf(c);
  GpsRecord& record = context != nullptr && context->gps != nullptr ? *context->gps : dropped;
  return ReadGpsChunk(c.file, c.chunkRemaining, c.riffRemaining, record);
}

Status SkipEvenSized(const SubChunkCall& c) {
  return SkipEvenSizedChunk(c.file, c.chunkRemaining, c.riffRemaining);
}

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

// The options hold bare pointers, so context and memoEntry must outlive every walk made with them.
WalkOptions MovieWalk(ReaderContext* context, MemoChunkEntry* memoEntry) {
  WalkOptions options;
  options.readers = &kMovieReaders;
  options.context = context;
  options.memoEntry = memoEntry;
  return options;
}

}  // namespace avimemo
