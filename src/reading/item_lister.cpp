#include "reading/item_lister.h"

#include "memo/memo_io.h"
#include "memo/memo_item.h"
#include "reading/buffer_file.h"

namespace avimemo {
namespace {

constexpr uint32_t kMaxItems = 65535;  // item numbers are 16 bits
constexpr uint32_t kOffsetCap = 65535;

}  // namespace

Status ListEveryItem(Cursor& cursor, ItemListing& base, uint32_t* /*pendingRequests*/) {
  EveryItemListing& listing = static_cast<EveryItemListing&>(base);
  listing.read.clear();
  listing.passStatus = ST_OK;
  for (uint32_t number = 1; number <= kMaxItems && cursor.Left() != 0; ++number) {
    // The walk for this item reads it from here, with these counters.
    BufferFile own(listing.bytes);
    own.OpenAt(cursor.File().GetPosition());
    Cursor oc(own);
    oc.SetRiff(cursor.Riff());
    ItemReading reading;
    MemoItemTarget target{static_cast<uint16_t>(number), 0, listing.buffer.data(),
                          ItemListing::kBufferCap, listing.offsets.data(), 0, kOffsetCap};
    uint32_t unserved = 1;
    Status st;
    {
      Cursor::Chunk memo(oc, cursor.Left());
      st = ReadWantedItem(oc, target, &unserved, reading);
    }
    // A segment whose header does not fit in the payload is no item.
    if (!reading.headerRead && st == ST_MEMO_OVERRUN) return ST_MEMO_OVERRUN;
    ItemWalk item;
    if (st != ST_OK && st != ST_MEMO_OVERRUN) {
      item.status = st;
    } else {
      item.served = unserved == 0;
      item.found = reading.headerRead;
      item.nextItem = target.nextItem;
      item.laidOut = reading.layout == LayoutResult::kLaidOut;
      if (item.laidOut) {
        item.fieldCount = target.fieldCount;
        item.fields = LaidOutFields(target, reading.fieldsStarted);
      }
    }
    listing.read.push_back(std::move(item));

    // The walks for the items after it pass over it.
    uint32_t none = 0;
    st = ReadMemoItem(cursor, nullptr, &none);
    if (st != ST_OK) {
      if (st != ST_MEMO_OVERRUN) listing.passStatus = st;
      return st;
    }
  }
  return ST_OK;
}

}  // namespace avimemo
