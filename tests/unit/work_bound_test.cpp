// A hostile memo chunk: the longest chain the item numbers allow, each item
// pointing to the next.  GetAVIZMetaRootFileBC walks the file once per item;
// what each walk costs must not grow with the items before it, or the
// chain's cost grows with its square.  Cost is counted in reads and seeks
// of the file, never timed.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <random>

#include "chain_reference.h"
#include "fixtures.h"
#include "avimemo.h"
#include "riffkit.h"
#include "memory_file.h"

namespace avimemo_test {
namespace {

using namespace riffkit;

// Items 1..n, item i pointing to i + 1, each holding one field "i"; ahead
// of the memo, `padding` empty top-level lists and as many private
// sub-chunks that are passed over.
Bytes ChainMovie(uint32_t n, uint32_t padding = 0) {
  std::vector<Bytes> segments;
  segments.push_back(MemoSegment(MemoRootBody(static_cast<uint16_t>(n), kAscii, "", "", {}, {})));
  for (uint32_t i = 1; i <= n; ++i) {
    segments.push_back(
        MemoSegment(MemoItemBody(Barcode2D({std::to_string(i)})),
                    Segment().Next(static_cast<uint16_t>(i < n ? i + 1 : 0))));
  }
  std::vector<Bytes> top{SimpleHdrl("2011:05:14 09:30:00\n")};
  std::vector<Bytes> area{UserComment(kAscii, "c")};
  for (uint32_t k = 0; k < padding; ++k) {
    top.push_back(List("pads", {}));
    area.push_back(Chunk(k % 2 ? "zdc2" : "thum", Fill(k % 3)));
  }
  area.push_back(Memo(segments));
  top.push_back(Junk(area));
  return Avi(top);
}

struct Cost {
  uint64_t operations;  // reads and seeks
  uint32_t walks;
  uint16_t fieldCount;
  std::string block;
};

// Counted on a file in memory: the longest chain takes 65535 walks.
Cost ChainCost(uint32_t n, uint32_t padding = 0) {
  const Bytes movie = ChainMovie(n, padding);
  avimemo_fuzz::MemoryFile counted(movie.data(), movie.size());
  std::vector<char> buffer(8 * n + 16);
  std::vector<uint32_t> offsets(n);
  uint16_t first = 1, fieldCount = 0;
  uint32_t length = static_cast<uint32_t>(buffer.size());
  {
    avimemo_fuzz::ScopedMemoryWalk use(counted);
    GetAVIZMetaRootFileBC("memory.avi", &first, &fieldCount, buffer.data(), &length,
                          offsets.data());
  }
  return {counted.reads + counted.seeks, static_cast<uint32_t>(counted.opens), fieldCount,
          std::string(buffer.data(), length)};
}

TEST(WorkBound, ALongChainCostsTheSameForEachItem) {
  // The whole chain is read, one walk per item.
  const uint32_t sizes[] = {64, 256, 4096, 65535};
  std::vector<double> perItem;
  for (uint32_t n : sizes) {
    Cost c = ChainCost(n);
    ASSERT_EQ(c.walks, n);
    ASSERT_EQ(c.fieldCount, n);
    ASSERT_EQ(c.block.substr(0, 6), std::string("1\0" "2\0" "3\0", 6));
    perItem.push_back(static_cast<double>(c.operations) / n);
    std::printf("chain of %5u items: %9llu reads and seeks, %.1f per item\n", n,
                static_cast<unsigned long long>(c.operations), perItem.back());
  }
  // A thousand times the chain, at most a few operations more per item.
  EXPECT_LT(perItem.back(), perItem.front() + 16);
}

// Every walk of a chain once passed over all the chunks ahead of the memo as
// well: with m of them, n * m operations.
TEST(WorkBound, ChunksAheadOfTheMemoCostTheChainNothingPerItem) {
  const double bare = static_cast<double>(ChainCost(512).operations) / 512;
  for (uint32_t padding : {1000u, 20000u}) {
    Cost c = ChainCost(512, padding);
    ASSERT_EQ(c.fieldCount, 512);
    const double perItem = static_cast<double>(c.operations) / 512;
    std::printf("chain of 512 items behind %5u chunks: %.1f reads and seeks per item\n", padding,
                perItem);
    // The first walk passes over them once: 4 * padding operations in all.
    EXPECT_LT(perItem, bare + 8.0 * padding / 512 + 2) << padding;
  }
}

// ---- The results stay those of one full walk per item ------------------------

struct ChainResult {
  uint16_t fieldCount;
  uint32_t length;
  std::vector<char> buffer;  // all of it: a walk that fails keeps what it wrote
  std::vector<uint32_t> offsets;
  bool operator==(const ChainResult& o) const {
    return fieldCount == o.fieldCount && length == o.length && buffer == o.buffer &&
           offsets == o.offsets;
  }
};

constexpr uint32_t kCapacity = 600;
constexpr uint32_t kOffsets = 100;

ChainResult Fresh() { return {0xABCD, kCapacity, std::vector<char>(kCapacity, '#'),
                              std::vector<uint32_t>(kOffsets, 0xEEEEEEEE)}; }

ChainResult OneFullWalkPerItem(const char* path, uint16_t first) {
  ChainResult r = Fresh();
  avimemo_test::ReadChainByFullWalks(path, first, &r.fieldCount, r.buffer.data(), &r.length,
                                     r.offsets.data(), kOffsets);
  return r;
}

ChainResult Export(const char* path, uint16_t first) {
  ChainResult r = Fresh();
  GetAVIZMetaRootFileBCEx(path, &first, &r.fieldCount, r.buffer.data(), &r.length,
                          r.offsets.data(), kOffsets);
  return r;
}

// Chains that cross many remembered starts in both directions: forwards,
// back to earlier items, past the end, with lying sizes and extensions.
std::vector<Bytes> ChainShapes() {
  std::vector<Bytes> shapes;
  shapes.push_back(ChainMovie(40));
  std::vector<Bytes> zigzag{MemoSegment(MemoRootBody(60, kAscii, "", "", {}, {}))};
  // 1 -> 50 -> 3 -> 33 -> 17 -> 2 -> 60 -> 32 -> 16 -> 18 -> 49 -> 48 -> 1
  // (read already: the end).  Starts are kept every 16 items: the chain
  // lands on both sides of each kept one, after it was learnt.
  std::vector<uint16_t> next(61, 0);
  const uint16_t links[][2] = {{1, 50},  {50, 3},  {3, 33},  {33, 17}, {17, 2},  {2, 60},
                               {60, 32}, {32, 16}, {16, 18}, {18, 49}, {49, 48}, {48, 1}};
  for (const auto& link : links) next[link[0]] = link[1];
  for (uint16_t i = 1; i <= 60; ++i) {
    Segment header = Segment().Next(next[i]);
    if (i % 7 == 0) header.Extension(Fill(4, 0xEE));
    Bytes body = i % 11 == 0 ? MemoItemBody(Str("plain, not a barcode"))
                             : MemoItemBody(Barcode2D({"f" + std::to_string(i), "g"}));
    zigzag.push_back(MemoSegment(body, header));
  }
  shapes.push_back(Avi({Junk({Memo(zigzag)})}));
  // A memo that runs past its "JUNK" chunk, whose chain goes through an item
  // of no fields and back to an earlier item.
  shapes.push_back(MemoPastItsJunk());
  // An item whose data size runs past its segment, and one segment too long
  // for the payload, in the middle of a chain.
  Bytes lying = ChainMovie(36);
  size_t item20 = Find(lying, "cmem") + 8;
  for (int k = 0; k < 20; ++k) item20 += 2 + ReadBE16(lying, item20 + 2);
  lying[item20 + 20] = 0x00, lying[item20 + 21] = 0x00, lying[item20 + 22] = 0x01, lying[item20 + 23] = 0x00;
  shapes.push_back(lying);
  Bytes overlong = ChainMovie(36);
  size_t item25 = Find(overlong, "cmem") + 8;
  for (int k = 0; k < 25; ++k) item25 += 2 + ReadBE16(overlong, item25 + 2);
  overlong[item25 + 2] = 0x7F;
  shapes.push_back(overlong);
  // Chunks of every kind ahead of the memo, which later walks no longer
  // pass over: a cut or a changed byte among them must act as before.
  shapes.push_back(PlaceGps([](const GpsStarts& starts) {
    Bytes memo = ChainMovie(20);
    Bytes cmem(memo.begin() + Find(memo, "cmem"), memo.end());
    return Avi({SimpleHdrl("2011:05:14 09:30:00\n"), List("pads", {Chunk("abcd", Fill(3))}),
                Chunk("idx1", Fill(8)),
                Junk({UserComment(kAscii, "c"), MakerNote("m"), Chunk("zdc2", Fill(5)),
                      Gps(GpsPosition('N', Dms(1, 2, 3), 'E', Dms(4, 5, 6)), starts[0]),
                      Egps(Fill(3)), Chunk("thum", Fill(2)), cmem})});
  }));
  return shapes;
}

// Read from memory: thousands of files, each walked hundreds of times.
void ExpectSameAsFullWalks(const Bytes& movie, const std::string& what) {
  avimemo_fuzz::MemoryFile file(movie.data(), movie.size());
  avimemo_fuzz::ScopedMemoryWalk use(file);
  for (uint16_t first : {1, 2, 3, 17, 50}) {
    ASSERT_TRUE(Export("memory.avi", first) == OneFullWalkPerItem("memory.avi", first))
        << what << ", first item " << first;
  }
}

TEST(WorkBound, RememberedStartsChangeNoResult) {
  std::vector<Bytes> shapes = ChainShapes();
  for (size_t s = 0; s < shapes.size(); ++s) {
    const Bytes& movie = shapes[s];
    ExpectSameAsFullWalks(movie, "shape " + std::to_string(s));
    // Walks that fail part way through the chain: every cut of the file.
    for (size_t cut = 0; cut < movie.size(); ++cut)
      ExpectSameAsFullWalks(Bytes(movie.begin(), movie.begin() + cut),
                            "shape " + std::to_string(s) + " cut at " + std::to_string(cut));
    // Bytes changed anywhere, many at a time.
    std::mt19937 random(static_cast<uint32_t>(s) + 1);
    for (int round = 0; round < 300; ++round) {
      Bytes changed = movie;
      for (int k = 0; k < 4; ++k)
        changed[random() % changed.size()] = static_cast<uint8_t>(random());
      ExpectSameAsFullWalks(changed, "shape " + std::to_string(s) + " round " + std::to_string(round));
    }
  }
}

}  // namespace
}  // namespace avimemo_test
