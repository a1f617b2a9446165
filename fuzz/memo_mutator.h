// Mutations of a movie that byte flips seldom make and that the memo's
// walks are most sensitive to: a "JUNK" chunk that ends before the memo
// inside it does, next-item numbers that run forwards, backwards and onto
// themselves, barcode records of no fields, and sizes close to where a
// 32-bit counter wraps.  Each finds its place by walking the movie's
// structure as far as it holds together; a movie it finds nothing in is
// left to the byte-level mutations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace avimemo_fuzz {

struct MovieMap {
  std::vector<size_t> sizeFields;   // offsets of little-endian chunk sizes
  std::vector<size_t> junkSizes;    // of "JUNK" chunks
  std::vector<size_t> junkPayloads; // where each of those payloads starts
  std::vector<size_t> memoTags;     // offsets of "cmem" sub-tags
  std::vector<size_t> segmentNexts; // offsets of item segments' next-item fields
  std::vector<size_t> segmentLengths;  // offsets of segments' big-endian L
  std::vector<size_t> barcodeCounts;   // offsets of a barcode record's count digits
};

inline uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}

// The memo's segments from at (just after its size field) to end.
inline void MapMemo(const uint8_t* d, size_t at, size_t end, MovieMap& map) {
  bool root = true;
  while (at + 20 <= end) {
    const size_t length = 2 + Be16(d + at + 2);
    map.segmentLengths.push_back(at + 2);
    if (!root) {
      map.segmentNexts.push_back(at + 16);
      const size_t extension = Be16(d + at + 18) + 10u > 20u ? Be16(d + at + 18) + 10u - 20u : 0u;
      const size_t block = at + 24 + extension;
      static const char kName[] = "BARCODE_";
      if (block + 8 <= end && std::memcmp(d + block, kName, 8) == 0) {
        // The count's digits follow the first comma.
        for (size_t i = block; i < end && i < at + length; ++i) {
          if (d[i] == ',') {
            if (i + 1 < end) map.barcodeCounts.push_back(i + 1);
            break;
          }
        }
      }
    }
    root = false;
    at += length;
  }
}

inline MovieMap MapMovie(const uint8_t* d, size_t n) {
  MovieMap map;
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0) return map;
  map.sizeFields.push_back(4);
  size_t at = 12;
  while (at + 8 <= n) {
    const uint32_t size = Le32(d + at + 4);
    map.sizeFields.push_back(at + 4);
    const size_t payload = at + 8;
    const size_t end = size > n - payload ? n : payload + size;
    if (std::memcmp(d + at, "JUNK", 4) == 0) {
      map.junkSizes.push_back(at + 4);
      map.junkPayloads.push_back(payload);
      // Sub-chunks as far as the file goes: a memo may run past its JUNK.
      size_t sub = payload;
      while (sub + 8 <= n && sub < end) {
        const uint32_t subSize = Le32(d + sub + 4);
        map.sizeFields.push_back(sub + 4);
        if (std::memcmp(d + sub, "cmem", 4) == 0) {
          map.memoTags.push_back(sub);
          MapMemo(d, sub + 8, subSize > n - (sub + 8) ? n : sub + 8 + subSize, map);
        }
        if (subSize > n - (sub + 8)) break;
        sub += 8 + subSize;
      }
    }
    if (size > n - payload) break;
    at = payload + size + (size & 1u);
  }
  return map;
}

// Applies one structured mutation in place; returns false when the movie
// offers no place for the one drawn.
inline bool MutateMemo(uint8_t* d, size_t n, std::mt19937& random) {
  const MovieMap map = MapMovie(d, n);
  auto pick = [&random](const std::vector<size_t>& v) { return v[random() % v.size()]; };
  switch (random() % 6) {
    case 0: {  // the JUNK ends right after the memo's sub-tag, or a little past it
      if (map.memoTags.empty() || map.junkSizes.empty()) return false;
      const size_t tag = pick(map.memoTags);
      size_t junk = 0;
      for (size_t k = 0; k < map.junkPayloads.size(); ++k)
        if (map.junkPayloads[k] <= tag) junk = k;
      const uint32_t size = static_cast<uint32_t>(tag + 4 - map.junkPayloads[junk]);
      PutLe32(d + map.junkSizes[junk], size + random() % 12);
      return true;
    }
    case 1: {  // a next item forwards, backwards, onto itself or none
      if (map.segmentNexts.empty()) return false;
      const size_t k = random() % map.segmentNexts.size();
      const uint16_t self = static_cast<uint16_t>(k + 1);
      const uint16_t choices[] = {0, self, static_cast<uint16_t>(self + 1),
                                  static_cast<uint16_t>(self > 1 ? self - 1 : 1),
                                  static_cast<uint16_t>(1 + random() % map.segmentNexts.size()),
                                  static_cast<uint16_t>(random())};
      PutBe16(d + map.segmentNexts[k], choices[random() % 6]);
      return true;
    }
    case 2: {  // a barcode record of no fields
      if (map.barcodeCounts.empty()) return false;
      d[pick(map.barcodeCounts)] = random() % 2 ? '0' : ',';
      return true;
    }
    case 3: {  // a size close to the wrap of a 32-bit counter
      if (map.sizeFields.empty()) return false;
      PutLe32(d + pick(map.sizeFields), 0xFFFFFFFFu - random() % 24);
      return true;
    }
    case 4: {  // a size a little off, either way
      if (map.sizeFields.empty()) return false;
      const size_t at = pick(map.sizeFields);
      PutLe32(d + at, Le32(d + at) + static_cast<uint32_t>(static_cast<int32_t>(random() % 17) - 8));
      return true;
    }
    default: {  // a segment length a little off, or zero
      if (map.segmentLengths.empty()) return false;
      const size_t at = pick(map.segmentLengths);
      const uint16_t l = Be16(d + at);
      PutBe16(d + at, random() % 4 == 0 ? 0 : static_cast<uint16_t>(l + random() % 9 - 4));
      return true;
    }
  }
}

// libFuzzer's own mutation of the bytes.
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// What a target's custom mutator does: one time in three the memo's
// structure (one to three of MutateMemo's changes), else the bytes.
inline size_t MutateMemoOrBytes(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::mt19937 random(seed);
  if (random() % 3 == 0) {
    bool changed = false;
    for (unsigned k = 1 + random() % 3; k > 0; --k) changed = MutateMemo(data, size, random) || changed;
    if (changed) return size;
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

}  // namespace avimemo_fuzz
