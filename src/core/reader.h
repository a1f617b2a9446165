// The forms in which the walker calls a chunk reader, and the table of
// readers that a walk is given.
//
// Six arguments: file, index of the request to serve (-1 for none), the
// request list (null only with -1), chunkRemaining, riffRemaining,
// pendingRequests.  Three arguments: file, chunkRemaining, riffRemaining.
//
// A private sub-chunk reader is entered standing at the sub-chunk's size
// field and consumes the whole sub-chunk; a list reader is entered just after
// the list type.  Every byte consumed is debited from both counters; a reader
// that serves its request writes through the request's target and lowers
// pendingRequests by one.
//
// The walker knows the RIFF frame and which list type or sub-tag answers
// which request kind, but none of the readers: whoever starts a walk hands
// it a ChunkReaders table, so that the walker includes nothing above it.
#pragma once

#include <cstdint>

#include "core/file.h"
#include "core/request.h"
#include "core/status.h"

namespace avimemo {

// The six-argument form, as the list readers have it.
using ListReader = Status (*)(CFile& file, int32_t index, const ChunkRequest* requests,
                              uint32_t* chunkRemaining, uint32_t* riffRemaining,
                              uint32_t* pendingRequests);

// Which of a walk's requests a private sub-chunk reader is handed.
enum class PrivateRequest : uint8_t {
  kNone,         // none: the reader only consumes its sub-chunk
  kUserComment,  // the REQ_UCMT request, or -1
  kMakerNote,    // the REQ_MNRT request, or -1
  kMemo,         // the REQ_MEMO_ROOT and REQ_MEMO_ITEM requests, as a MemoIndexPair
};

// What the walker hands a private sub-chunk reader: the six arguments, with
// the memo container's pair of indexes in place of the index, and the
// context of the walk.
struct SubChunkCall {
  CFile& file;
  int32_t index;                  // kUserComment, kMakerNote: the request, or -1
  const MemoIndexPair* memo;      // kMemo: the memo requests; null otherwise
  const ChunkRequest* requests;   // null for a reader that is handed no request
  uint32_t* chunkRemaining;
  uint32_t* riffRemaining;
  uint32_t* pendingRequests;
  void* context;                  // handed on unchanged from the walk's options
};

// One row of the private area's dispatch: a sub-tag and its reader.
struct SubChunkReader {
  char tag[5];  // four characters and a NUL
  PrivateRequest serves;
  Status (*read)(const SubChunkCall& call);
};

struct ChunkReaders {
  ListReader headerList;  // a "hdrl" list, while a REQ_IDIT request is pending
  ListReader infoList;    // an "INFO" list, while a REQ_IART request is pending
  // The private area's sub-chunks, compared in this order; any other sub-tag
  // closes the private area for the rest of the walk.
  const SubChunkReader* subChunks;
  uint32_t subChunkCount;
};

}  // namespace avimemo
