// Movies of a few KiB on disk whose chunks declare from 1 MiB up to 4 GiB - 2
// bytes, one for each reader of the library: the file is as long as the
// declared sizes say (a sparse file: the bytes never written read as zeros),
// so that no size is refused for running past the end and each reader has
// to deal with all of it.  The native memory-bound test reads them through
// every export, and the comparison of the DLL with the native library gets
// them from dump_fixtures --sparse.
//
// What each movie holds where a reader looks is written; the rest is holes.
// The readers must read what their answer needs and pass over the rest.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "riffkit.h"

namespace avimemo_test {

// Which reader a movie declares its large size to.
enum class SparseReader { kComment, kMakerNote, kDate, kArtist, kGps, kMemo };

struct SparseMovie {
  std::string name;
  SparseReader reader;
  uint32_t declared;  // the size its chunk declares
  uint64_t length;    // the file's length
  std::vector<std::pair<uint64_t, riffkit::Bytes>> pieces;  // bytes written, at offsets
};

// What the movies hold where the readers look.
inline constexpr const char* kSparseDate = "2011:05:14 09:30:00";
inline constexpr const char* kSparseArtist = "Ada Lindqvist";

namespace sparse_detail {

using riffkit::Bytes;

// A chunk header declaring size, and the first bytes of its payload.
inline Bytes Head(std::string_view tag, uint32_t size, const Bytes& first = {}) {
  return riffkit::Cat({riffkit::Str(std::string(tag).c_str()), riffkit::LE32(size), first});
}

inline uint32_t Clamp(uint64_t size) {
  return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

// The pieces of a movie in file order, after its 12-byte RIFF header.
struct Builder {
  std::vector<std::pair<uint64_t, Bytes>> pieces;
  uint64_t at = 12;
  void Put(const Bytes& b) {
    pieces.emplace_back(at, b);
    at += b.size();
  }
  void Hole(uint64_t n) { at += n; }
  // A chunk declaring size bytes, of which only the first are written.
  void Large(std::string_view tag, uint32_t size, const Bytes& first) {
    Put(Head(tag, size, first));
    Hole(size - first.size());
  }
  // A list of the given type holding only such a chunk.
  void LargeInList(const char* type, std::string_view tag, uint32_t size, const Bytes& first) {
    Put(Head("LIST", Clamp(12ull + size), riffkit::Str(type)));
    Large(tag, size, first);
  }
  SparseMovie Done(std::string name, SparseReader reader, uint32_t declared) {
    // "RIFF", the size of what follows it (as far as 32 bits hold), "AVI ".
    pieces.insert(pieces.begin(),
                  {0, riffkit::Cat({riffkit::Str("RIFF"), riffkit::LE32(Clamp(at - 8)),
                                    riffkit::Str("AVI ")})});
    return {std::move(name), reader, declared, at, std::move(pieces)};
  }
};

inline Bytes Hdrl() { return riffkit::Hdrl({riffkit::Avih(), riffkit::Text("IDIT", kSparseDate)}); }
inline Bytes Info() { return riffkit::Info({riffkit::Text("IART", kSparseArtist)}); }
// The first 300 bytes of every large text: no answer takes more.
inline Bytes Text300() {
  return riffkit::Generate(300, [](size_t i) { return static_cast<uint8_t>('A' + i % 26); });
}

// "sgps" of declared bytes: N 35 39' 31.20" and E 139 44' 43.50", the
// arrays at the end of the payload.
inline void PutGps(Builder& b, uint32_t declared) {
  const uint32_t start = static_cast<uint32_t>(b.at + 8);
  const uint32_t latAt = declared - 48, lonAt = declared - 24;
  Bytes dir = riffkit::Cat({riffkit::BE16(4), riffkit::BE16(19), riffkit::BE16(2),
                            riffkit::BE32(2), riffkit::Str("N"), riffkit::Fill(3),
                            riffkit::BE16(20), riffkit::BE16(5), riffkit::BE32(3),
                            riffkit::BE32(start + latAt), riffkit::BE16(21), riffkit::BE16(2),
                            riffkit::BE32(2), riffkit::Str("E"), riffkit::Fill(3),
                            riffkit::BE16(22), riffkit::BE16(5), riffkit::BE32(3),
                            riffkit::BE32(start + lonAt)});
  b.Put(Head("sgps", declared, dir));
  b.Hole(latAt - dir.size());
  Bytes arrays;
  for (uint32_t v : {35u, 1u, 39u, 1u, 3120u, 100u, 139u, 1u, 44u, 1u, 4350u, 100u})
    riffkit::Append(arrays, riffkit::BE32(v));
  b.Put(arrays);
}

// A memo root with two texts of 30000 bytes and two item entries, then a
// chain of two barcode items, the first of a 65000-byte block.
inline Bytes MemoSegments() {
  using namespace riffkit;
  Bytes text1 = Cat({Str("Survey point 7 "), Fill(30000 - 15, 'x')});
  Bytes text2 = Cat({Str("Tide low, wind NE "), Fill(30000 - 18, 'y')});
  Bytes root = MemoSegment(
      MemoRootBody(2, kAscii, std::string(text1.begin(), text1.end()),
                   std::string(text2.begin(), text2.end()), Str("v1.0"),
                   Cat({TableEntry(0, 1, 0, 2), TableEntry(0, 0xFF, 1, 0)})));
  std::string big(64900, 'z');
  Bytes item1 = MemoSegment(MemoItemBody(Barcode2D({"4901234510001", big})), Segment().Next(2));
  Bytes item2 = MemoSegment(MemoItemBody(Barcode2D({"second"})));
  return Cat({root, item1, item2});
}

}  // namespace sparse_detail

// Two sizes for each reader: 1 MiB, and the most it can be declared (4 GiB -
// 2 in the private area, the most that a list of 4 GiB - 1 holds in a list).
inline std::vector<SparseMovie> SparseMovies() {
  using namespace sparse_detail;
  using riffkit::Bytes;
  std::vector<SparseMovie> all;
  for (bool largest : {false, true}) {
    const std::string suffix = largest ? "_largest" : "_1mib";
    const uint32_t privateSize = largest ? 0xFFFFFFFEu : 1u << 20;
    const uint32_t listSize = largest ? 0xFFFFFFFFu - 12 : 1u << 20;
    const Bytes note = riffkit::Junk({riffkit::MakerNote("note")});
    {
      Builder b;
      b.Put(Head("JUNK", Clamp(8ull + privateSize)));
      b.Large("ucmt", privateSize,
              riffkit::Cat({riffkit::Str("ASCII"), riffkit::Fill(3), Text300()}));
      all.push_back(b.Done("sparse_comment" + suffix, SparseReader::kComment, privateSize));
    }
    {
      Builder b;
      b.Put(riffkit::Cat({Hdrl(), Info(), Head("JUNK", Clamp(8ull + privateSize))}));
      b.Large("mnrt", privateSize, Text300());
      all.push_back(b.Done("sparse_maker_note" + suffix, SparseReader::kMakerNote, privateSize));
    }
    // The lists last: the walk ends in them, with every request served.
    {
      Builder b;
      b.Put(riffkit::Cat({Info(), note}));
      b.LargeInList("hdrl", "IDIT", listSize, riffkit::Str(kSparseDate));
      all.push_back(b.Done("sparse_date" + suffix, SparseReader::kDate, listSize));
    }
    {
      Builder b;
      b.Put(riffkit::Cat({Hdrl(), note}));
      b.LargeInList("INFO", "IART", listSize,
                    riffkit::Cat({riffkit::Str(kSparseArtist), riffkit::Fill(1), Text300()}));
      all.push_back(b.Done("sparse_artist" + suffix, SparseReader::kArtist, listSize));
    }
    {
      Builder b;
      b.Put(riffkit::Cat({Hdrl(), Info(), Head("JUNK", Clamp(8ull + privateSize + 8 + 4))}));
      PutGps(b, privateSize);
      b.Put(riffkit::MakerNote("note"));
      all.push_back(b.Done("sparse_gps" + suffix, SparseReader::kGps, privateSize));
    }
    {
      Builder b;
      b.Put(Head("JUNK", Clamp(8ull + privateSize)));
      b.Large("cmem", privateSize, MemoSegments());
      all.push_back(b.Done("sparse_memo" + suffix, SparseReader::kMemo, privateSize));
    }
  }
  return all;
}

// Writes movie to path, replacing what is there; the holes cost no disk.
inline void WriteSparseMovie(const std::string& path, const SparseMovie& movie) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  bool ok = ::ftruncate(fd, static_cast<off_t>(movie.length)) == 0;
  for (const auto& piece : movie.pieces) {
    const riffkit::Bytes& b = piece.second;
    ok = ok && ::pwrite(fd, b.data(), b.size(), static_cast<off_t>(piece.first)) ==
                   static_cast<ssize_t>(b.size());
  }
  if (::close(fd) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace avimemo_test
