// The forms in which the walker hands a chunk to its reader, and the table
// of readers that a walk is given.
//
// A list reader is entered just after the list type, inside the list's chunk
// of the cursor; a private sub-chunk reader standing at the sub-chunk's size
// field, inside the private area, and consumes the whole sub-chunk.  Every
// byte goes through the cursor, which debits it.  A reader handed a target
// writes its answer there and lowers pendingRequests by one for each request
// it serves; handed none, it only consumes its chunk.
//
// The walker knows the RIFF frame and which list type or sub-tag answers
// which request kind, but none of the readers: whoever starts a walk hands
// it a ChunkReaders table, so that the walker includes nothing above it.
#pragma once

#include <cstdint>

#include "core/cursor.h"
#include "core/status.h"

namespace avimemo {

// target: the 256-byte text of the wanted chunk, or null.
using ListReader = Status (*)(Cursor& cursor, uint8_t* target, uint32_t* pendingRequests);

// Which of a walk's requests a private sub-chunk reader is handed.
enum class PrivateRequest : uint8_t {
  kNone,         // none: the reader only consumes its sub-chunk
  kUserComment,  // the REQ_UCMT request's target, or null
  kMakerNote,    // the REQ_MNRT request's target, or null
  kMemo,         // the REQ_MEMO_ROOT and REQ_MEMO_ITEM requests' targets, or null
};

// What the walker hands a private sub-chunk reader.
struct SubChunkCall {
  Cursor& cursor;
  void* target;      // the target of the request the reader serves (for kMemo the root's), or null
  void* itemTarget;  // kMemo: the REQ_MEMO_ITEM request's target, or null
  uint32_t* pendingRequests;
  void* context;     // handed on unchanged from the walk's options
};

// One row of the private area's dispatch: a sub-tag and its reader, which
// casts the targets to the types its kind of request has.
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
