/*
 * Tests a JPEG's layout against the bounds one by one and stops at the first that fails, leaving
 * the reason in why and out untouched. A JPEG that passes is copied into out, cut after its end
 * marker.
 */
#include "stored_picture.h"

#include "picture_size.h"
#include "standard_tables.h"

namespace avimemo_picture {

bool TakeAsStored(const uint8_t* jpeg, const JpegLayout& l, PictureResult& out,
                  std::string* why) {
  if (!l.valid) {
    *why = "it is not a JPEG (" + l.problem + ")";
    return false;
  }
  if (l.end == 0) {
    *why = "its JPEG has no end-of-image marker";
    return false;
  }
  if (l.field) {
    *why = "it is one field of an interlaced frame";
    return false;
  }
  if (l.width != kPictureWidth) {
    *why = "it is " + SizeText(l.width, l.height) + ", not " + std::to_string(kPictureWidth) +
           " pixels wide";
    return false;
  }
  if (l.height > kMaxPictureHeight) {
    *why = "it is " + SizeText(l.width, l.height) + ", more than " +
           std::to_string(kMaxPictureHeight / kPictureWidth) + " times taller than wide";
    return false;
  }
  // The size as it will be stored: an end of 10000 without Huffman tables gives 10420, and that
  // sum must keep the limit.
  const size_t bytes = l.end + (l.huffmanTables ? 0 : kStandardTablesBytes);
  if (bytes > kMaxPictureBytes) {
    *why = "it is " + BytesText(bytes) + ", more than " + BytesText(kMaxPictureBytes);
    return false;
  }
  out.jpeg.clear();
  out.jpeg.reserve(bytes);
  if (l.huffmanTables) {
    out.jpeg.assign(jpeg, jpeg + l.end);
  } else {
    // The tables go between the headers and the scan, since a decoder needs them before the coded
    // data.
    out.jpeg.assign(jpeg, jpeg + l.scanStart);
    const uint8_t* tables = StandardTablesSegment();
    out.jpeg.insert(out.jpeg.end(), tables, tables + kStandardTablesBytes);
    out.jpeg.insert(out.jpeg.end(), jpeg + l.scanStart, jpeg + l.end);
  }
  out.made = true;
  out.width = l.width;
  out.height = l.height;
  return true;
}

}  // namespace avimemo_picture
