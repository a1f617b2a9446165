/*
 * Walks a RIFF list one chunk head at a time and hands out the spans of one stream's frames
 * without reading their bytes. at_ is the cursor, left behind the returned chunk, so each Next
 * resumes there.
 */
#include "frame_chunks.h"

#include "four_cc.h"
#include "picture_bounds.h"

namespace avimemo_picture {

FrameChunks::FrameChunks(WindowReader& reader, const Span& movi, uint32_t streamNumber)
    : reader_(reader), start_(movi.offset), at_(movi.offset) {
  end_ = movi.found ? movi.offset + movi.size : movi.offset;
  if (end_ > reader.Length()) end_ = reader.Length();
  // Chunk ids carry the stream number in two decimal digits.
  if (streamNumber > 99) end_ = start_;
  digits_[0] = static_cast<uint8_t>('0' + streamNumber / 10 % 10);
  digits_[1] = static_cast<uint8_t>('0' + streamNumber % 10);
}

bool FrameChunks::Next(Span* frame) {
  // A chunk's size may carry at_ past end_, so the two are compared before the unsigned
  // subtraction, which would wrap.
  while (at_ < end_ && end_ - at_ >= 8) {
    if (seen_ >= kMaxMoviChunks || at_ - start_ >= kMaxMoviSearchBytes) {
      atBounds_ = true;
      return false;
    }
    ++seen_;
    uint8_t head[12];
    if (!reader_.Read(at_, head, 8)) return false;
    // Pad bytes are optional here: if a 5-byte body starts at 100, a zero at 105 is skipped and
    // the head is read again from 106.
    if (odd_ && head[0] == 0) {
      ++at_;
      if (end_ - at_ < 8 || !reader_.Read(at_, head, 8)) return false;
    }
    const uint32_t size = LE32(head + 4);
    const uint64_t body = at_ + 8;
    if (TagIs(head, "LIST")) {
      // A "rec " group is entered: its chunks follow its type.
      if (size >= 4 && reader_.Read(body, head + 8, 4) && TagIs(head + 8, "rec ")) {
        at_ = body + 4;
        odd_ = false;
        continue;
      }
    } else if (head[0] == digits_[0] && head[1] == digits_[1] &&
               ((head[2] == 'd' && head[3] == 'c') || (head[2] == 'd' && head[3] == 'b')) &&
               size != 0) {
      frame->found = true;
      frame->offset = body;
      frame->size = size;
      odd_ = (size & 1u) != 0;
      at_ = body + size;
      return true;
    }
    odd_ = (size & 1u) != 0;
    at_ = body + size;
  }
  return false;
}

}  // namespace avimemo_picture
