#include "memo/item_listing.h"

#include "memo/memo_io.h"
#include "memo/memo_item.h"

namespace avimemo {
namespace {

constexpr uint32_t kOffsetCap = 65535;

}  // namespace

std::vector<std::string> LaidOutFields(const MemoItemTarget& target, uint32_t started) {
  std::vector<std::string> fields;
  const char* bytes = reinterpret_cast<const char*>(target.buffer);
  for (uint32_t j = 0; j < started; ++j) {
    uint32_t begin = target.offsets[j];
    uint32_t end = j + 1 < started ? target.offsets[j + 1] - 1 : target.length;
    if (end > target.length) end = target.length;
    if (begin > end) begin = end;
    fields.emplace_back(bytes + begin, end - begin);
  }
  return fields;
}

ItemListing::ItemListing() : buffer(kBufferCap), offsets(kOffsetCap) {}

Status ListItems(Cursor& cursor, ItemListing& listing, uint32_t* pendingRequests) {
  listing.items.clear();
  for (uint32_t number = 1; number <= listing.wanted; ++number) {
    // The walk for this item meets the memo's end: no item, none served.
    if (cursor.Left() == 0) return ST_OK;
    MemoItemTarget target{static_cast<uint16_t>(number), 0, listing.buffer.data(),
                          ItemListing::kBufferCap, listing.offsets.data(), 0, kOffsetCap};
    ItemReading reading;
    uint32_t unserved = 1;  // this item's walk has its one request pending
    Status st = ReadWantedItem(cursor, target, &unserved, reading);
    const bool overran = st == ST_MEMO_OVERRUN;
    if (st != ST_OK && !overran) return st;
    // A segment whose header does not fit in the payload is no item.
    if (!reading.headerRead) return ST_OK;

    ListedItem item;
    item.nextItem = target.nextItem;
    item.laidOut = reading.layout == LayoutResult::kLaidOut;
    if (item.laidOut) {
      item.fieldCount = target.fieldCount;
      item.fields = LaidOutFields(target, reading.fieldsStarted);
    }
    item.overran = overran;
    listing.items.push_back(std::move(item));
    if (number == listing.wanted && unserved == 0) --*pendingRequests;
    if (overran) return ST_OK;
  }
  return ST_OK;
}

}  // namespace avimemo
