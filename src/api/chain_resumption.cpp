#include "api/chain_resumption.h"

namespace avimemo {

bool ChainResumption::ResumeAt(uint32_t riffRemaining, uint64_t length, WalkPoint* point) {
  if (!known_) {
    // Until a walk meets the memo, each one may be the first.
    listening_ = true;
    riffAtOpen_ = riffRemaining;
    length_ = length;
    return false;
  }
  listening_ = false;
  if (riffRemaining != riffAtOpen_ || length != length_) return false;
  *point = memo_;
  return true;
}

void ChainResumption::AtSubChunk(const SubChunkReader& reader, const WalkPoint& point) {
  if (!listening_ || known_ || reader.serves != PrivateRequest::kMemo) return;
  known_ = true;
  memo_ = point;
}

}  // namespace avimemo
