// The Huffman tables that the JPEG standard gives as typical (its Annex K),
// which Motion JPEG frames without tables of their own are coded with.
#pragma once

#include <cstddef>
#include <cstdint>

namespace avimemo_picture {

// One DHT segment (marker included) holding the four tables: DC and AC of
// luminance (class/id 0x00, 0x10) and of chrominance (0x01, 0x11).
inline constexpr size_t kStandardTablesBytes = 420;
const uint8_t* StandardTablesSegment();

// The luminance tables alone, as a DHT segment, for a one-component image.
inline constexpr size_t kLuminanceTablesBytes = 4 + 17 + 12 + 17 + 162;
const uint8_t* LuminanceTablesSegment();

// Moves the JPEG at buffer + kStandardTablesBytes (its scan at scanStart,
// counted from there) so that it starts at buffer with the segment in front
// of its scan; the buffer holds kStandardTablesBytes + n bytes and the JPEG
// then n + kStandardTablesBytes.
void InsertStandardTables(uint8_t* buffer, size_t scanStart);

}  // namespace avimemo_picture
