/*
 * Takes the maker-note sub-chunk through TakeSubChunk and hands its text to the target of the
 * request that asked for it.
 */
#include "chunks/maker_note.h"

#include "chunks/take_sub_chunk.h"
#include "core/host_copy.h"

namespace avimemo {

Status ReadMakerNote(CFile& file, int32_t index, const ChunkRequest* requests,
                     uint32_t* chunkRemaining, uint32_t* riffRemaining,
                     uint32_t* pendingRequests) {
  ScratchBuffer payload;
  uint32_t size = 0;
  Status st = TakeSubChunk(file, index != -1, kMakerNoteCap, payload, &size, chunkRemaining, riffRemaining);
  // An index of -1 means no request, so requests must not be indexed with it.
  if (st != ST_OK || index == -1) return st;
  CopyToHost(requests[index].target, kMakerNoteCap, payload.data(), size);
  --*pendingRequests;
  return ST_OK;
}

}  // namespace avimemo
