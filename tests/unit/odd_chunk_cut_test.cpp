// A movie cut among the last bytes of a list whose last sub-chunk has an
// odd size.  Where fewer than four bytes of the list are left after that
// sub-chunk no tag can start, so the reader must not look at them: every
// export that takes a path reads each cut as it would if the writer had not
// padded, and a cut that leaves a size field short fails as it always did.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "avimemo.h"
#include "fixtures.h"
#include "riffkit.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using namespace riffkit;

// What each export gives for one cut of the movie.
struct Outcome {
  int16_t commentCode = -1;
  std::string comment;
  int32_t infoStatus = -1;
  ShootingInfo info = {};
  uint16_t rootItemCount = 0xAAAA;
  uint16_t rootExItemCount = 0xAAAA;
  uint16_t chainFields = 0xBBBB, chainExFields = 0xBBBB;
  uint32_t chainLength = 0, chainExLength = 0;
};

constexpr uint32_t kCapacity = 16;

Outcome ReadEveryExport(const char* path) {
  Outcome o;
  char text[AVIMEMO_COMMENT_CAP] = {};
  GetAVIMemoFile(path, &o.commentCode, text);
  o.comment = std::string(text, std::strlen(text));
  o.infoStatus = GetAVIMemoFileInfo(path, &o.info);

  uint16_t t1 = 0, t2 = 0;
  int16_t code = 0;
  std::vector<char> text1(AVIMEMO_MEMO_TEXT_CAP), text2(AVIMEMO_MEMO_TEXT_CAP);
  std::vector<MemoItemEntry> entries(AVIMEMO_MAX_ITEM_ENTRIES);
  GetAVIZMetaRootFile(path, &o.rootItemCount, &code, &t1, text1.data(), &t2, text2.data(),
                      entries.data());
  GetAVIZMetaRootFileEx(path, &o.rootExItemCount, &code, &t1, text1.data(), &t2, text2.data(),
                        entries.data(), 4);

  const uint16_t first = 1;
  std::vector<char> block(kCapacity);
  std::vector<uint32_t> offsets(AVIMEMO_MAX_FIELD_OFFSETS);
  o.chainLength = kCapacity;
  GetAVIZMetaRootFileBC(path, &first, &o.chainFields, block.data(), &o.chainLength,
                        offsets.data());
  o.chainExLength = kCapacity;
  GetAVIZMetaRootFileBCEx(path, &first, &o.chainExFields, block.data(), &o.chainExLength,
                          offsets.data(), 4);
  return o;
}

TEST(OddChunkCut, EveryCutInTheListsLastEightBytesReadsAsWithoutPadBytes) {
  const Bytes movie = InfoWithOddLastSubChunk();
  // The list is the last chunk: its last eight bytes are the file's.
  ASSERT_EQ(ReadLE32(movie, movie.size() - 8), 3u) << "IGNR's size field";
  struct ListCut {
    size_t kept;  // of the list's last eight bytes
    int32_t infoStatus;
  };
  const ListCut cuts[] = {
      // IGNR's size field is short: the list reader cannot pass over it.
      {0, AVIMEMO_ST_READ_FAILED},
      {1, AVIMEMO_ST_READ_FAILED},
      {2, AVIMEMO_ST_READ_FAILED},
      {3, AVIMEMO_ST_READ_FAILED},
      // The size is whole: its payload and the byte after it are passed
      // over, the list ends, the body ends.
      {4, AVIMEMO_ST_OK},
      {5, AVIMEMO_ST_OK},
      {6, AVIMEMO_ST_OK},
      {7, AVIMEMO_ST_OK},
      {8, AVIMEMO_ST_OK},
  };
  for (const ListCut& c : cuts) {
    SCOPED_TRACE("kept " + std::to_string(c.kept) + " of the last eight bytes");
    TempFile file(Cut(movie, movie.size() - 8 + c.kept));
    const Outcome o = ReadEveryExport(file.c_str());

    // The comment and the memo walks end in "JUNK", before the list.
    EXPECT_EQ(o.commentCode, AVIMEMO_CC_SJIS);
    EXPECT_EQ(o.comment, "\x93\xfa\x96\x7b");
    // No memo: the walks pass over the list by its size and end with the
    // body, untouched host variables and, for the chains, the capacity.
    EXPECT_EQ(o.rootItemCount, 0xAAAA);
    EXPECT_EQ(o.rootExItemCount, 0xAAAA);
    EXPECT_EQ(o.chainFields, 0);
    EXPECT_EQ(o.chainExFields, 0);
    EXPECT_EQ(o.chainLength, kCapacity);
    EXPECT_EQ(o.chainExLength, kCapacity);

    ASSERT_EQ(o.infoStatus, c.infoStatus);
    if (c.infoStatus != AVIMEMO_ST_OK) continue;
    // The position read in "JUNK" before the maker note; no date, no artist.
    EXPECT_EQ(o.info.latitudeRef[0], 'N');
    EXPECT_EQ(o.info.latitude[4], 3120u);
    EXPECT_EQ(o.info.longitudeRef[0], 'E');
    EXPECT_EQ(o.info.longitude[0], 139u);
    EXPECT_EQ(o.info.year, 12208);
    EXPECT_EQ(std::string(o.info.artist, sizeof o.info.artist), std::string(14, '\0'));
  }
}

// At the top level the same holds for the RIFF body: after its last chunk
// of odd size, one to three bytes left hold no tag and are not read.
TEST(OddChunkCut, OneToThreeBytesLeftOfTheBodyAreNotRead) {
  for (uint32_t left : {1u, 2u, 3u}) {
    SCOPED_TRACE(left);
    Bytes movie = Avi({Junk({UserComment(kAscii, "x")}), Info({Text("IART", "Ada")}),
                       Chunk("odd!", Str("abc"))});
    // The body claims bytes past the odd chunk, which the file lacks.
    SetRiffSize(movie, static_cast<uint32_t>(movie.size() - 8 + left));
    TempFile file(movie);
    ShootingInfo info = {};
    EXPECT_EQ(GetAVIMemoFileInfo(file.c_str(), &info), AVIMEMO_ST_OK);
    EXPECT_EQ(std::string(info.artist, 3), "Ada");
  }
}

}  // namespace
}  // namespace avimemo_test
