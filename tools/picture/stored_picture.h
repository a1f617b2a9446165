// A JPEG taken as the picture just as it is stored, for a build without
// decoders or a camera thumbnail that already keeps the bounds.
#pragma once

#include <string>

#include "jpeg_layout.h"
#include "picture.h"

namespace avimemo_picture {

// Makes out's picture from the JPEG at jpeg (laid out as layout says) when
// it keeps the bounds: kPictureWidth wide, no taller than
// kMaxPictureHeight, a whole image (not one field), ended by its EOI
// marker, and at most kMaxPictureBytes once cut after that marker and given
// the standard Huffman tables when it has none.  Else false, with why.
bool TakeAsStored(const uint8_t* jpeg, const JpegLayout& layout, PictureResult& out,
                  std::string* why);

}  // namespace avimemo_picture
