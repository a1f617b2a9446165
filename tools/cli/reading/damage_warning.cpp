#include "reading/damage_warning.h"

#include "avimemo.h"
#include "core/byte_order.h"
#include "reading/failure_reason.h"

namespace avimemo_cli {

namespace {

constexpr uint32_t kSizeNotSet = 0xFFFFFFFFu;  // what a writer that cannot seek back leaves

std::string N(uint64_t n) { return std::to_string(n); }

std::string CutShort(uint64_t length) {
  return "file ends inside a chunk at byte " + N(length) + " (cut short?)";
}

// The walk ran out of bytes: at the file's end, with the RIFF size on
// either side of it.
std::string RanOutWarning(const FileTrace& trace) {
  const uint64_t length = trace.length;
  const uint64_t bodyEnd = RiffBodyEnd(trace);
  if (RiffSize(trace) == kSizeNotSet)
    return "RIFF size not set (0xFFFFFFFF: written as a stream?); read to the end of the file "
           "at byte " + N(length);
  if (bodyEnd < length) {
    // The walk went on past the RIFF size, as chunks that run over it make
    // it do, to the end of the file.
    std::string words = "RIFF size ends inside a chunk at byte " + N(bodyEnd);
    if (trace.endedBetween) return words + "; read on to the end of the file at byte " + N(length);
    return words + ", and the file ends inside one at byte " + N(length) + " (cut short?)";
  }
  if (trace.endedBetween && bodyEnd > length)
    return "file ends at byte " + N(length) + ", before the end its RIFF size gives at byte " +
           N(bodyEnd) + " (cut short?)";
  return CutShort(length);
}

}  // namespace

uint32_t RiffSize(const FileTrace& trace) { return avimemo::ReadLE32(trace.header + 4); }

uint64_t RiffBodyEnd(const FileTrace& trace) { return 8 + static_cast<uint64_t>(RiffSize(trace)); }

std::string CheckWalkWarning(int32_t status, const FileTrace& trace) {
  switch (status) {
    case AVIMEMO_ST_OK: return std::string();
    case AVIMEMO_ST_READ_FAILED: return RanOutWarning(trace);
    default: return StatusWords(status);
  }
}

std::string LaterPartsWarning(uint64_t bodyEnd, bool odd, uint64_t length, const ReadAt& read) {
  uint64_t at = bodyEnd;
  for (;;) {
    // The pad byte after a chunk of odd size.
    uint8_t pad = 0xFF;
    if (odd && at < length && read(at, &pad, 1) == 1 && pad == 0) ++at;
    if (at >= length) return std::string();
    uint8_t head[8];
    const bool riff = length - at >= 8 && read(at, head, 8) == 8 && avimemo::TagIs(head, "RIFF");
    if (!riff) {
      std::string words = std::string("bytes after the RIFF ") +
                          (at == bodyEnd ? "body" : "chunks") + ", from byte " + N(at) +
                          " to the end at byte " + N(length) + ", were not read";
      return at == bodyEnd ? words + " (RIFF size too small?)" : words;
    }
    const uint32_t size = avimemo::ReadLE32(head + 4);
    const uint64_t end = at + 8 + size;
    if (end > length) return CutShort(length);
    at = end;
    odd = (size & 1) != 0;
  }
}

}  // namespace avimemo_cli
