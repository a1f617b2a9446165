// Writes the seed corpus of the three fuzz targets:
//   make_seeds DIR   ->  DIR/exports, DIR/string_info, DIR/decoders
// or one movie with a memo chain of N items, each pointing to the next:
//   make_seeds --chain N FILE [PADDING]
// (PADDING: that many empty sub-chunks ahead of the memo).
// exports gets every movie of the test fixture catalogue plus a few built
// here to reach the paths that only hostile files take; the decoder and
// string seeds follow the input layouts described in their targets.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "fixtures.h"
#include "hostile_movies.h"
#include "riffkit.h"

using namespace riffkit;
namespace fs = std::filesystem;

namespace {

// A movie without frames: the fuzzer spends its bytes on the metadata.
Bytes Small(const std::vector<Bytes>& privateArea) {
  return Avi({SimpleHdrl("2011:05:14 09:30:00\n"), Info({Text("IART", "Ada")}),
              Junk(privateArea)});
}

// Items 1..n, each pointing to the next, each one short barcode field;
// ahead of the memo, `padding` empty private sub-chunks.
Bytes Chain(uint16_t n, uint32_t padding = 0) {
  std::vector<Bytes> segments;
  segments.push_back(MemoSegment(MemoRootBody(n, kAscii, "t1", "t2", {}, {})));
  for (uint16_t i = 1; i <= n; ++i) {
    segments.push_back(MemoSegment(MemoItemBody(Barcode2D({"x" + std::to_string(i)})),
                                   Segment().Next(i < n ? i + 1 : 0)));
  }
  std::vector<Bytes> area;
  for (uint32_t k = 0; k < padding; ++k) area.push_back(Chunk("zdc2", {}));
  area.push_back(Memo(segments));
  return Small(area);
}

// The movie with its first "JUNK" chunk ending right after the memo's
// sub-tag: the memo runs past it.
Bytes MemoPastJunk(Bytes movie) {
  const size_t junk = Find(movie, "JUNK");
  const size_t tag = Find(movie, "cmem", junk);
  const Bytes size = LE32(static_cast<uint32_t>(tag + 4 - (junk + 8)));
  std::copy(size.begin(), size.end(), movie.begin() + static_cast<std::ptrdiff_t>(junk + 4));
  return movie;
}

// Items 1..6 chained back and forth: 1 -> 4 -> 2 -> 6 -> 3 -> 5 -> 1; items 2
// and 5 are barcode records of no fields.
Bytes BackAndForth() {
  const uint16_t next[] = {0, 4, 6, 5, 2, 1, 3};
  std::vector<Bytes> segments{MemoSegment(MemoRootBody(6, kAscii, "t1", "t2", {}, {}))};
  for (uint16_t i = 1; i <= 6; ++i) {
    const Bytes record = i == 2 || i == 5 ? Barcode2D({}) : Barcode2D({"f" + std::to_string(i)});
    segments.push_back(MemoSegment(MemoItemBody(record), Segment().Next(next[i])));
  }
  return Small({Chunk("zdc2", Fill(2)), Memo(segments), MakerNote("after")});
}

void Write(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  WriteFile((dir / name).string(), bytes);
}

void ExportSeeds(const fs::path& dir) {
  for (const avimemo_test::NamedFixture& f : avimemo_test::AllFixtures())
    Write(dir, f.name + ".avi", f.bytes);
  // Chains that run into a shared tail, a loop, a long chain: small, so
  // that the fuzzer can mutate their numbers.
  for (const avimemo_test::HostileMovie& m : avimemo_test::HostileMovies(6, 6))
    Write(dir, m.name + ".avi", m.bytes);
  Write(dir, "chain_8.avi", Chain(8));
  Write(dir, "chain_cycle.avi",
        Small({Memo({MemoSegment(MemoRootBody(2, kAscii, "", "", {}, {})),
                     MemoSegment(MemoItemBody(Barcode2D({"a"})), Segment().Next(2)),
                     MemoSegment(MemoItemBody(BarcodeMode3({"b", "c"})), Segment().Next(1))})}));
  Write(dir, "root_table.avi",
        Small({Memo({MemoSegment(MemoRootBody(
            3, kSjis, "first text", "second", Str("skip"),
            Cat({TableEntry(0, 1, 0, 2), TableEntry(1, 3, 0, 4), TableEntry(0, 0x80, 1, 0xFF)})))})}));
  Write(dir, "memo_past_its_junk.avi", avimemo_test::MemoPastItsJunk());
  Write(dir, "chain_back_and_forth.avi", BackAndForth());
  Write(dir, "chain_back_and_forth_past_junk.avi", MemoPastJunk(BackAndForth()));
  Write(dir, "chain_8_past_junk.avi", MemoPastJunk(Chain(8)));
  Write(dir, "lying_field.avi",
        Small({Memo({MemoSegment(MemoItemBody(Barcode2D({BarcodeField::Lying("99", "ab")})))})}));
  Write(dir, "gps_small.avi", PlaceGps([](const GpsStarts& s) {
          return Small({Gps(GpsPosition('S', Dms(1, 2, 3), 'W', Dms(4, 5, 6)), s[0]),
                        MakerNote("m")});
        }));
}

void DecoderSeeds(const fs::path& dir) {
  // GPS: an odd first byte, the payload's position, the payload.
  const uint32_t start = 0x1000;
  GpsDirectory position = GpsPosition('N', Dms(35, 39, 3120, 100), 'E', Dms(139, 44, 4350, 100));
  Write(dir, "gps_position", Cat({Bytes{1}, LE32(start), GpsPayload(position, start)}));
  GpsDirectory outside = position;
  outside.count = 40;
  Write(dir, "gps_count_past_end", Cat({Bytes{3}, LE32(start), GpsPayload(outside, start)}));
  // Barcode: an even first byte (offset capacity), the buffer capacity, the record.
  Write(dir, "barcode_2d", Cat({Bytes{4}, Bytes{40}, Barcode2D({"4901234567894", "LOT-0815"})}));
  Write(dir, "barcode_mode3_cut", Cat({Bytes{2}, Bytes{5}, BarcodeMode3({"A-113", "B", "CC"})}));
  Write(dir, "barcode_lying",
        Cat({Bytes{6}, Bytes{63}, Barcode2D({BarcodeField::Lying("7", "abc"), "d"}, "9")}));
}

void StringSeeds(const fs::path& dir) {
  // The string number (LE16) and the block.
  Write(dir, "second", Cat({LE16(2), Raw({"one\0two\0three", 13})}));
  Write(dir, "first_no_nul", Cat({LE16(0), Str("unterminated")}));
  Write(dir, "empty_strings", Cat({LE16(3), Raw({"\0\0\0x\0", 5})}));
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--chain") {
    WriteFile(argv[3], Chain(static_cast<uint16_t>(std::stoul(argv[2])),
                             argc == 5 ? static_cast<uint32_t>(std::stoul(argv[4])) : 0));
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds DIR\n");
    return 2;
  }
  try {
    const fs::path root = argv[1];
    for (const char* sub : {"exports", "decoders", "string_info"})
      fs::create_directories(root / sub);
    ExportSeeds(root / "exports");
    DecoderSeeds(root / "decoders");
    StringSeeds(root / "string_info");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
