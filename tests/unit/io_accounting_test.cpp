// What a whole export call costs in file operations, on movies of a few
// kilobytes and of 4 GiB: the reads, seeks and bytes are the same for both,
// and no read touches the frames or the index, wherever the camera's
// metadata stands.  The 4 GiB movies are sparse files (bench/movie_set.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../bench/movie_set.h"
#include "avimemo.h"
#include "fault_file.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using bench_movies::Layout;
using bench_movies::Placed;
using bench_movies::Shape;

// A counting file that also notes which bytes each read delivered and how
// far into the file the walk ever stood.
class RangeFile : public FaultFile {
 public:
  struct Range {
    uint64_t begin, end;
  };

  uint32_t Read(void* buffer, uint32_t n) override {
    uint64_t at = avimemo::CFile::GetPosition();
    uint32_t got = FaultFile::Read(buffer, n);
    if (got != 0) ranges.push_back({at, at + got});
    furthest = std::max(furthest, at + got);
    return got;
  }
  uint64_t Seek(int64_t offset, SeekPosition origin) override {
    uint64_t to = FaultFile::Seek(offset, origin);
    furthest = std::max(furthest, to);
    return to;
  }

  std::vector<Range> ranges;
  uint64_t furthest = 0;
};

struct Counts {
  uint32_t walks, reads, seeks;
  uint64_t bytes;
  bool operator==(const Counts& o) const {
    return walks == o.walks && reads == o.reads && seeks == o.seeks && bytes == o.bytes;
  }
};

std::ostream& operator<<(std::ostream& os, const Counts& c) {
  return os << c.walks << " walks, " << c.reads << " reads, " << c.seeks << " seeks, " << c.bytes
            << " bytes";
}

enum Export { kMemoFile, kMemoFileInfo, kRootFile, kRootFileBC };
const char* const kExportNames[] = {"GetAVIMemoFile", "GetAVIMemoFileInfo",
                                    "GetAVIZMetaRootFile", "GetAVIZMetaRootFileBC"};
const Export kExports[] = {kMemoFile, kMemoFileInfo, kRootFile, kRootFileBC};

struct LayoutCase {
  const char* name;
  Layout layout;
};
const LayoutCase kLayouts[] = {
    {"camera order", Layout::kCameraOrder},
    {"metadata behind the index", Layout::kMetadataLast},
    {"no INFO list: the info walk runs to the end", Layout::kWithoutInfo},
};

// Runs one export through file and checks that it found what the movie
// holds, so that a walk that gave up early cannot pass for a cheap one.
void CallAndCheck(Export e, const std::string& path, Layout layout, RangeFile& file) {
  ScopedWalkFile use(file);
  switch (e) {
    case kMemoFile: {
      int16_t code = -1;
      char text[AVIMEMO_COMMENT_CAP] = {};
      GetAVIMemoFile(path.c_str(), &code, text);
      EXPECT_EQ(AVIMEMO_CC_ASCII, code);
      EXPECT_STREQ("Harbour at dawn", text);
      break;
    }
    case kMemoFileInfo: {
      ShootingInfo info = {};
      EXPECT_EQ(AVIMEMO_ST_OK, GetAVIMemoFileInfo(path.c_str(), &info));
      EXPECT_EQ(2011, info.year);
      EXPECT_EQ(30, info.minute);
      EXPECT_EQ('N', info.latitudeRef[0]);
      EXPECT_EQ(35u, info.latitude[0]);
      EXPECT_EQ(4350u, info.longitude[4]);
      EXPECT_EQ(layout == Layout::kWithoutInfo ? std::string() : std::string("Ada Lindqvist"),
                std::string(info.artist, strnlen(info.artist, sizeof info.artist)));
      break;
    }
    case kRootFile: {
      uint16_t count = 0, length1 = 0, length2 = 0;
      int16_t code = -1;
      char text1[AVIMEMO_MEMO_TEXT_CAP], text2[AVIMEMO_MEMO_TEXT_CAP];
      std::vector<MemoItemEntry> entries(AVIMEMO_MAX_ITEM_ENTRIES);
      GetAVIZMetaRootFile(path.c_str(), &count, &code, &length1, text1, &length2, text2,
                          entries.data());
      EXPECT_EQ(2, count);
      EXPECT_EQ(AVIMEMO_CC_ASCII, code);
      EXPECT_EQ("Tide low, wind NE", std::string(text2, length2));
      break;
    }
    case kRootFileBC: {
      uint16_t first = 1, fields = 0;
      char block[256];
      uint32_t length = sizeof block;
      uint32_t offsets[8] = {};
      GetAVIZMetaRootFileBC(path.c_str(), &first, &fields, block, &length, offsets);
      EXPECT_EQ(4, fields) << "both items of the chain, two fields each";
      ASSERT_GT(length, 9u);
      EXPECT_EQ("4901234510001", std::string(block, 13));
      break;
    }
  }
}

class IoAccounting : public ::testing::Test {
 protected:
  struct Movie {
    std::string path;
    Placed placed;
  };

  // Three layouts, each small and at 4 GiB; written once for the suite.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    for (const LayoutCase& l : kLayouts) {
      Shape small;
      small.layout = l.layout;
      for (const Shape& s : {small, bench_movies::LargeShape(l.layout)}) {
        std::string path = dir_->path() + "/" + std::to_string(movies_.size()) + ".avi";
        movies_.push_back({path, bench_movies::WriteMovie(path, s)});
      }
    }
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
    movies_.clear();
  }

  static const Movie& Small(size_t layout) { return movies_[2 * layout]; }
  static const Movie& Large(size_t layout) { return movies_[2 * layout + 1]; }

  static Counts Measure(Export e, const Movie& movie, Layout layout, RangeFile& file) {
    CallAndCheck(e, movie.path, layout, file);
    return {file.openCalls, file.readCalls, file.seekCalls, file.bytesRead};
  }

  static TempDir* dir_;
  static std::vector<Movie> movies_;
};

TempDir* IoAccounting::dir_ = nullptr;
std::vector<IoAccounting::Movie> IoAccounting::movies_;

TEST_F(IoAccounting, TheLargeMovieIsFourGibibytesOfRealFrames) {
  for (size_t l = 0; l < std::size(kLayouts); ++l) {
    const Placed& p = Large(l).placed;
    EXPECT_EQ(p.fileLength, std::filesystem::file_size(Large(l).path));
    EXPECT_GT(p.moviDataEnd - p.moviDataBegin, 0xFF000000ull) << kLayouts[l].name;
    EXPECT_LE(p.fileLength - 8, 0xFFFFFFFFull) << "one RIFF body";
  }
}

TEST_F(IoAccounting, WhatACallReadsDoesNotGrowWithTheMovie) {
  for (size_t l = 0; l < std::size(kLayouts); ++l) {
    for (Export e : kExports) {
      SCOPED_TRACE(std::string(kLayouts[l].name) + ", " + kExportNames[e]);
      RangeFile smallFile, largeFile;
      Counts small = Measure(e, Small(l), kLayouts[l].layout, smallFile);
      Counts large = Measure(e, Large(l), kLayouts[l].layout, largeFile);
      EXPECT_EQ(small, large);
      EXPECT_GT(small.bytes, 0u);
      EXPECT_LT(small.bytes, 1024u) << "a call reads the metadata, a few hundred bytes";
    }
  }
}

TEST_F(IoAccounting, NoCallReadsTheFramesOrTheIndex) {
  for (size_t l = 0; l < std::size(kLayouts); ++l) {
    for (Export e : kExports) {
      SCOPED_TRACE(std::string(kLayouts[l].name) + ", " + kExportNames[e]);
      const Placed& p = Large(l).placed;
      RangeFile file;
      Measure(e, Large(l), kLayouts[l].layout, file);
      ASSERT_FALSE(file.ranges.empty());
      for (const RangeFile::Range& r : file.ranges) {
        EXPECT_FALSE(r.begin < p.moviDataEnd && r.end > p.moviDataBegin)
            << "read of [" << r.begin << ", " << r.end << ") inside the frames";
        EXPECT_FALSE(r.begin < p.indexDataEnd && r.end > p.indexDataBegin)
            << "read of [" << r.begin << ", " << r.end << ") inside the index";
      }
    }
  }
}

// With the metadata in front, as cameras write it and every request served
// there, a call ends before the movie data begins: not even a seek over it.
TEST_F(IoAccounting, ACameraOrderedMovieIsNeverWalkedPastItsMetadata) {
  const Placed& p = Large(0).placed;
  for (Export e : kExports) {
    SCOPED_TRACE(kExportNames[e]);
    RangeFile file;
    Measure(e, Large(0), Layout::kCameraOrder, file);
    EXPECT_LE(file.furthest, p.moviDataBegin - 12) << "stops at the \"LIST movi\" header";
  }
}

}  // namespace
}  // namespace avimemo_test
