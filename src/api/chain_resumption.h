// Where the first walk of a barcode-chain call met the memo sub-chunk, for
// the walks after it on the same file: they start there instead of passing
// over every chunk before it once more.  That is what the pass would have
// done, as a walk whose one request is a memo item serves nothing and
// depends on nothing before the memo sub-chunk; the sub-chunks before it are
// not handed to their readers again.
#pragma once

#include <cstdint>

#include "core/walker.h"

namespace avimemo {

class ChainResumption : public WalkResumption {
 public:
  bool ResumeAt(uint32_t riffRemaining, uint64_t length, WalkPoint* point) override;
  void AtSubChunk(const SubChunkReader& reader, const WalkPoint& point) override;

 private:
  bool known_ = false;       // the memo sub-chunk was met
  bool listening_ = false;   // this walk is the first on the file
  uint32_t riffAtOpen_ = 0;  // riffRemaining after the RIFF header: the same file
  uint64_t length_ = 0;      // and the same length
  WalkPoint memo_;
};

}  // namespace avimemo
