#include "memo/memo_root.h"

#include <algorithm>
#include <cstring>

#include "chunks/char_code.h"
#include "core/byte_order.h"
#include "core/host_copy.h"
#include "core/scratch.h"
#include "core/stream.h"
#include "memo/memo_io.h"
#include "memo/segment_header.h"

namespace avimemo {
namespace {

constexpr uint32_t kItemEntrySize = 4;  // bytes of one item table entry

// The segment being read: what is left of it (the cursor keeps what is left
// of the memo payload).
struct RootSegment {
  Cursor& cursor;
  int64_t segmentLeft;
  uint8_t area[21];

  Status Read(uint32_t n) {
    Status st = MemoRead(cursor, area, n);
    if (st == ST_OK) segmentLeft -= n;
    return st;
  }
  Status Skip(uint32_t n) {
    Status st = MemoSkip(cursor, n);
    if (st == ST_OK) segmentLeft -= n;
    return st;
  }
  // A variable-length field of n bytes, of which the first cap are read
  // into a scratch buffer of their own and the rest is passed over.
  Status ReadField(uint32_t n, uint32_t cap, ScratchBuffer& buffer) {
    if (n > cursor.Left()) return ST_MEMO_OVERRUN;
    Status st = cursor.ReadPayloadPrefix(n, cap, buffer);
    if (st != ST_OK) return st;
    segmentLeft -= n;
    return ST_OK;
  }
  // The length of the field whose 4-byte head is in area: its BE16 value
  // counts its own two bytes.
  uint32_t FieldLength() const { return static_cast<uint32_t>(ReadBE16(area + 2)) - 2u; }
};

// Reads a text field of length into text (capped at 2048), writing the
// declared length first and the capped one once the text is stored.
Status ReadText(RootSegment& seg, uint16_t length, uint16_t* hostLength, uint8_t* hostText) {
  *hostLength = length;
  ScratchBuffer text;
  Status st = seg.ReadField(length, kMemoTextCap, text);
  if (st != ST_OK) return st;
  uint16_t stored = length > kMemoTextCap ? static_cast<uint16_t>(kMemoTextCap) : length;
  *hostLength = stored;
  CopyToHost(hostText, kMemoTextCap, text.data(), stored);
  return ST_OK;
}

Status ReadRootFields(RootSegment& seg, const MemoRootTarget& target, uint32_t* pendingRequests) {
  // Item count, character-code name, a free pair and the first length.
  Status st = seg.Read(14);
  if (st != ST_OK) return st;
  const uint16_t itemCount = ReadBE16(seg.area);
  *target.itemCount = itemCount;
  *target.charCode = IdentifyCharCode(seg.area + 2);
  uint16_t text1Length = static_cast<uint16_t>(ReadBE16(seg.area + 12) - 2u);
  st = ReadText(seg, text1Length, target.text1Length, target.text1);
  if (st != ST_OK) return st;

  st = seg.Read(4);
  if (st != ST_OK) return st;
  uint16_t text2Length = static_cast<uint16_t>(ReadBE16(seg.area + 2) - 2u);
  st = ReadText(seg, text2Length, target.text2Length, target.text2);
  if (st != ST_OK) return st;

  // A field passed over unread; one larger than the rest of the file is
  // refused, the file staying open.
  st = seg.Read(4);
  if (st != ST_OK) return st;
  uint32_t skipped = seg.FieldLength();
  if (skipped > seg.cursor.Riff()) return ST_ALLOC_FAILED;
  st = seg.Skip(skipped);
  if (st != ST_OK) return st;

  st = seg.Read(4);
  if (st != ST_OK) return st;
  // Of the table, only the entries that can be written are read.
  uint32_t tableSize = seg.FieldLength();
  const uint32_t written = std::min<uint32_t>(itemCount, target.entryCapacity);
  const uint32_t used = std::min<uint32_t>(tableSize, kItemEntrySize * written);
  ScratchBuffer table;
  st = seg.ReadField(tableSize, used, table);
  if (st != ST_OK) return st;

  // Entry i is taken from the table when its four bytes lie inside it.
  uint32_t left = used;
  for (uint32_t i = 0; i < *target.itemCount && i < target.entryCapacity; ++i) {
    ItemEntry entry = {0, 0};
    if (left >= kItemEntrySize) {
      entry = DecodeItemEntry(table.data() + kItemEntrySize * static_cast<size_t>(i));
      left -= kItemEntrySize;
    }
    target.itemEntries[i] = entry;
  }
  table.Release();
  --*pendingRequests;
  return ST_OK;
}

bool AllZero(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

}  // namespace

ItemEntry DecodeItemEntry(const uint8_t* entryBytes) {
  ItemEntry entry = {0, 0};
  if (entryBytes[0] != 0) return entry;
  entry.primary = static_cast<int8_t>(entryBytes[1]);
  entry.secondary = entryBytes[2] != 0 ? int16_t{255} : int16_t{static_cast<int8_t>(entryBytes[3])};
  return entry;
}

Status ReadMemoRoot(Cursor& cursor, const MemoRootTarget* target, uint32_t* pendingRequests) {
  RootSegment seg{cursor, 0, {}};
  if (kMemoSegmentHeaderSize > cursor.Left()) return ST_MEMO_OVERRUN;
  Status st = ReadExact(cursor.File(), seg.area, kMemoSegmentHeaderSize);
  if (st != ST_OK) return st;
  // A root segment of zeros is refused before anything else of it is read
  // or counted, the file left open.
  if (AllZero(seg.area, kMemoSegmentHeaderSize)) return ST_ALLOC_FAILED;
  cursor.Debit(kMemoSegmentHeaderSize);

  MemoSegmentHeader header = ParseMemoSegmentHeader(seg.area);
  seg.segmentLeft = static_cast<int64_t>(header.length) - 18;
  st = seg.Skip(MemoHeaderExtension(header));
  if (st != ST_OK) return st;

  if (target != nullptr) {
    st = ReadRootFields(seg, *target, pendingRequests);
    if (st != ST_OK) return st;
  }
  // Fields that ran past the segment's end leave nothing of it to pass over.
  if (seg.segmentLeft <= 0) return ST_OK;
  return MemoSkip(cursor, static_cast<uint32_t>(seg.segmentLeft));
}

}  // namespace avimemo
