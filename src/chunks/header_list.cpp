#include "chunks/header_list.h"

#include "core/byte_order.h"
#include "core/host_copy.h"
#include "core/stream.h"

namespace avimemo {
namespace {

// What one list reader knows: a tag passed over by a fixed count without
// reading its size (or none), and the wanted tag.  Every other sub-chunk is
// passed over by its size.
struct ListTags {
  const char* fixedTag;  // or nullptr
  uint32_t fixedSkip;
  const char* wantedTag;
};

// Reads the wanted chunk into the request's target and counts the request
// served.  A chunk that does not fit in what is left of the list is not
// read: ST_OK with the request unserved and the target untouched.  Only the
// part of the text that the target takes is read; the rest is passed over.
Status ReadWanted(CFile& file, void* target, uint32_t* chunkRemaining, uint32_t* riffRemaining,
                  uint32_t* pendingRequests) {
  if (4 > *chunkRemaining) return ST_OK;
  uint8_t field[5];
  Status st = ReadExact(file, field, 4, riffRemaining);
  if (st != ST_OK) return st;
  *chunkRemaining -= 4;
  uint32_t size = ReadLE32(field);
  if (size > *chunkRemaining) return ST_OK;

  ScratchBuffer payload;
  st = ReadPayloadPrefix(file, size, kListTextCap, payload, chunkRemaining, riffRemaining);
  if (st != ST_OK) return st;
  CopyToHost(target, kListTextCap, payload.data(), size);
  --*pendingRequests;
  return ST_OK;
}

// Walks the list's sub-chunks up to the wanted one.  No step consumes more
// than the list still holds: when the rest is too short, the loop stops and
// the rest is passed over with the request unserved.  After a sub-chunk of
// odd size a 0x00 byte is its pad byte and is passed over; when fewer than
// four bytes of the list are left there, no tag can follow and they are
// not read, so that a file cut among them reads as it would unpadded.
Status ScanList(CFile& file, const ListTags& tags, void* target, uint32_t* chunkRemaining,
                uint32_t* riffRemaining, uint32_t* pendingRequests) {
  uint8_t tag[5];
  bool afterOdd = false;
  while (*chunkRemaining != 0) {
    uint32_t held = 0;
    if (afterOdd && *chunkRemaining >= 4) {
      Status st = ReadPastPadByte(file, *chunkRemaining, tag, &held, riffRemaining,
                                  chunkRemaining);
      if (st != ST_OK) return st;
    }
    if (*chunkRemaining < 4) {
      // Less than a tag is left: what was read of it is consumed.
      *riffRemaining -= held;
      *chunkRemaining -= held;
      return ST_OK;
    }
    Status st = CompleteField4(file, tag, held, riffRemaining, chunkRemaining);
    if (st != ST_OK) return st;
    afterOdd = false;
    if (tags.fixedTag != nullptr && TagIs(tag, tags.fixedTag)) {
      if (tags.fixedSkip > *chunkRemaining) return ST_OK;
      st = SkipBytes(file, tags.fixedSkip, riffRemaining);
      if (st != ST_OK) return st;
      *chunkRemaining -= tags.fixedSkip;
    } else if (TagIs(tag, tags.wantedTag)) {
      return ReadWanted(file, target, chunkRemaining, riffRemaining, pendingRequests);
    } else {
      if (4 > *chunkRemaining) return ST_OK;
      st = ReadField4(file, tag, riffRemaining, chunkRemaining);
      if (st != ST_OK) return st;
      uint32_t size = ReadLE32(tag);
      if (size > *chunkRemaining) return ST_OK;
      st = SkipBytes(file, size, riffRemaining);
      if (st != ST_OK) return st;
      *chunkRemaining -= size;
      afterOdd = (size & 1u) != 0;
    }
  }
  return ST_OK;
}

Status ReadList(CFile& file, const ListTags& tags, int32_t index, const ChunkRequest* requests,
                uint32_t* chunkRemaining, uint32_t* riffRemaining, uint32_t* pendingRequests) {
  if (index != -1 && *chunkRemaining != 0) {
    Status st = ScanList(file, tags, requests[index].target, chunkRemaining, riffRemaining,
                         pendingRequests);
    if (st != ST_OK) return st;
  }
  if (*chunkRemaining == 0) return ST_OK;
  Status st = SkipBytes(file, *chunkRemaining, riffRemaining);
  *chunkRemaining = 0;
  return st;
}

// The AVI main header "avih" has a fixed 56-byte body; with its size field
// that is 60 bytes, passed over without reading the size.
const ListTags kHeaderTags = {"avih", 60, "IDIT"};
const ListTags kInfoTags = {nullptr, 0, "IART"};

}  // namespace

Status ReadHeaderList(CFile& file, int32_t index, const ChunkRequest* requests,
                      uint32_t* chunkRemaining, uint32_t* riffRemaining,
                      uint32_t* pendingRequests) {
  return ReadList(file, kHeaderTags, index, requests, chunkRemaining, riffRemaining,
                  pendingRequests);
}

Status ReadInfoList(CFile& file, int32_t index, const ChunkRequest* requests,
                    uint32_t* chunkRemaining, uint32_t* riffRemaining,
                    uint32_t* pendingRequests) {
  return ReadList(file, kInfoTags, index, requests, chunkRemaining, riffRemaining,
                  pendingRequests);
}

}  // namespace avimemo
