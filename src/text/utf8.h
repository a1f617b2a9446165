// UTF-8 helpers: checking, repairing and walking byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace avimemo {

constexpr uint32_t kReplacementChar = 0xFFFD;

void AppendCodePoint(std::string& out, uint32_t cp);

// Reads one code point at bytes[pos]; on an invalid or cut sequence returns
// kReplacementChar and consumes one byte.  Advances pos.
uint32_t NextCodePoint(const char* bytes, size_t n, size_t& pos);
inline uint32_t NextCodePoint(const std::string& bytes, size_t& pos) {
  return NextCodePoint(bytes.data(), bytes.size(), pos);
}

bool IsValidUtf8(const std::string& bytes);

// Walks bytes code point by code point (an invalid byte is U+FFFD) and has
// put(cp, out) append what each one becomes.
template <typename Put>
std::string MapCodePoints(const std::string& bytes, Put put) {
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) put(NextCodePoint(bytes, pos), out);
  return out;
}

// Every invalid byte becomes U+FFFD; valid text passes unchanged.
std::string RepairUtf8(const std::string& bytes);

// ISO 8859-1 bytes as UTF-8 (every byte is a character of its own).
std::string Latin1ToUtf8(const std::string& bytes);

// "41 42 0a": the bytes in hex, separated by single blanks.
std::string HexBytes(const std::string& bytes);

}  // namespace avimemo
