/*
 * Turns the bytes and offsets that a barcode layout left in a target back into separate strings.
 */
#include "memo/item_listing.h"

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
    // Less 1 drops the NUL between fields: offsets 0 and 4 give bytes 0 to 2, a three-byte field.
    uint32_t end = j + 1 < started ? target.offsets[j + 1] - 1 : target.length;
    if (end > target.length) end = target.length;
    if (begin > end) begin = end;
    fields.emplace_back(bytes + begin, end - begin);
  }
  return fields;
}

ItemListing::ItemListing() : buffer(kBufferCap), offsets(kOffsetCap) {}

}  // namespace avimemo
