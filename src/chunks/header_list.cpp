#include "chunks/header_list.h"

#include "core/byte_order.h"
#include "core/host_copy.h"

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

// Reads the wanted chunk into target and counts the request served.  A
// chunk that does not fit in what is left of the list is not read: ST_OK
// with the request unserved and the target untouched.  Only the part of the
// text that the target takes is read; the rest is passed over.
Status ReadWanted(Cursor& c, uint8_t* target, uint32_t* pendingRequests) {
  if (4 > c.Left()) return ST_OK;
  uint8_t field[5];
  Status st = c.Read(field, 4);
  if (st != ST_OK) return st;
  uint32_t size = ReadLE32(field);
  if (size > c.Left()) return ST_OK;

  ScratchBuffer payload;
  st = c.ReadPayloadPrefix(size, kListTextCap, payload);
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
Status ScanList(Cursor& c, const ListTags& tags, uint8_t* target, uint32_t* pendingRequests) {
  uint8_t tag[5];
  bool afterOdd = false;
  while (c.Left() != 0) {
    uint32_t held = 0;
    if (afterOdd && c.Left() >= 4) {
      Status st = c.ReadPastPadByte(tag, &held);
      if (st != ST_OK) return st;
    }
    if (c.Left() < 4) {
      // Less than a tag is left: what was read of it is consumed.
      c.Debit(held);
      return ST_OK;
    }
    Status st = c.CompleteField4(tag, held);
    if (st != ST_OK) return st;
    afterOdd = false;
    if (tags.fixedTag != nullptr && TagIs(tag, tags.fixedTag)) {
      if (tags.fixedSkip > c.Left()) return ST_OK;
      st = c.Skip(tags.fixedSkip);
      if (st != ST_OK) return st;
    } else if (TagIs(tag, tags.wantedTag)) {
      return ReadWanted(c, target, pendingRequests);
    } else {
      if (4 > c.Left()) return ST_OK;
      st = c.Read4(tag);
      if (st != ST_OK) return st;
      uint32_t size = ReadLE32(tag);
      if (size > c.Left()) return ST_OK;
      st = c.Skip(size);
      if (st != ST_OK) return st;
      afterOdd = (size & 1u) != 0;
    }
  }
  return ST_OK;
}

Status ReadList(Cursor& c, const ListTags& tags, uint8_t* target, uint32_t* pendingRequests) {
  if (target != nullptr && c.Left() != 0) {
    Status st = ScanList(c, tags, target, pendingRequests);
    if (st != ST_OK) return st;
  }
  return c.Skip(c.Left());
}

// The AVI main header "avih" has a fixed 56-byte body; with its size field
// that is 60 bytes, passed over without reading the size.
const ListTags kHeaderTags = {"avih", 60, "IDIT"};
const ListTags kInfoTags = {nullptr, 0, "IART"};

}  // namespace

Status ReadHeaderList(Cursor& cursor, uint8_t* target, uint32_t* pendingRequests) {
  return ReadList(cursor, kHeaderTags, target, pendingRequests);
}

Status ReadInfoList(Cursor& cursor, uint8_t* target, uint32_t* pendingRequests) {
  return ReadList(cursor, kInfoTags, target, pendingRequests);
}

}  // namespace avimemo
