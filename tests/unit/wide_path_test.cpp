// The wide twins of the path exports on POSIX: the UTF-16 path is opened as
// its UTF-8 form, and every twin writes what its narrow function writes for
// the same movie.  The movies are copies of the sample under names that no
// single-byte code page holds and under a path longer than Windows' MAX_PATH.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "avimemo.h"
#include "core/utf16.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

namespace fs = std::filesystem;

// The appended 0 ends the string for functions that take a bare pointer; an empty input gives a
// vector holding just that 0. The vector owns the units, so it must outlive each use of its
// data().
std::vector<AvimemoWideChar> Wide(const std::u16string& s) {
  std::vector<AvimemoWideChar> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

std::string Utf8(const std::u16string& s) {
  std::vector<AvimemoWideChar> w = Wide(s);
  char* u = avimemo::Utf16ToUtf8(w.data());
  std::string out = u != nullptr ? u : "<none>";
  std::free(u);
  return out;
}

TEST(Utf16ToUtf8, EncodesEveryLengthAndRefusesLoneSurrogates) {
  struct Case {
    std::u16string in;
    const char* out;  // nullptr: no UTF-8 form
  };
  const Case cases[] = {
      {u"", ""},
      {u"movie.avi", "movie.avi"},
      {u"\u007F\u0080", "\x7F\xC2\x80"},
      {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U00010000\U0010FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {u"\u6771\u4EAC.avi", "\xE6\x9D\xB1\xE4\xBA\xAC.avi"},
      {std::u16string(1, char16_t(0xD800)), nullptr},             // high alone at the end
      {std::u16string(1, char16_t(0xDC00)) + u"a", nullptr},      // low alone
      {std::u16string(1, char16_t(0xD83D)) + u"a.avi", nullptr},  // high, then no low
  };
  for (const Case& c : cases) {
    std::vector<AvimemoWideChar> w = Wide(c.in);
    char* u = avimemo::Utf16ToUtf8(w.data());
    if (c.out == nullptr) {
      EXPECT_EQ(nullptr, u) << "a lone surrogate has no UTF-8 form";
    } else {
      // ASSERT rather than EXPECT, as the next line would read through the null pointer.
      ASSERT_NE(nullptr, u);
      EXPECT_EQ(std::string(c.out), std::string(u));
    }
    std::free(u);
  }
}

// Everything a narrow export and its twin write, side by side.
struct Results {
  // Each output starts at a value that shows when it was left unwritten, and two fresh objects
  // start out equal. Whole buffers are compared later, so a stray write past the expected data
  // shows up too.
  int16_t commentCode = -7;
  std::vector<char> comment = std::vector<char>(AVIMEMO_COMMENT_CAP, '#');
  int32_t infoStatus = -7;
  std::vector<unsigned char> info = std::vector<unsigned char>(sizeof(ShootingInfo), 0xA5);
  uint16_t itemCount = 7, text1Length = 7, text2Length = 7;
  int16_t rootCode = -7;
  std::vector<char> text1 = std::vector<char>(AVIMEMO_MEMO_TEXT_CAP, '#');
  std::vector<char> text2 = std::vector<char>(AVIMEMO_MEMO_TEXT_CAP, '#');
  std::vector<MemoItemEntry> entries = std::vector<MemoItemEntry>(64, MemoItemEntry{9, 9});
  std::vector<MemoItemEntry> entriesEx = std::vector<MemoItemEntry>(64, MemoItemEntry{9, 9});
  uint16_t fields = 7, fieldsEx = 7;
  // In and out: the capacity of the block goes in, the length comes back. Each chain call
  // therefore needs its own variable, or the second would start from the first one's result.
  uint32_t length = 512, lengthEx = 512;
  std::vector<char> block = std::vector<char>(512, '#');
  std::vector<char> blockEx = std::vector<char>(512, '#');
  std::vector<uint32_t> offsets = std::vector<uint32_t>(64, 0xDEADBEEF);
  std::vector<uint32_t> offsetsEx = std::vector<uint32_t>(64, 0xDEADBEEF);

  // The six path exports of one kind: narrow (Path = char) or wide.
  template <typename Path>
  struct Exports {
    int32_t (*comment)(const Path*, int16_t*, char*);
    int32_t (*info)(const Path*, ShootingInfo*);
    int32_t (*root)(const Path*, uint16_t*, int16_t*, uint16_t*, char*, uint16_t*, char*,
                    MemoItemEntry*);
    int32_t (*rootEx)(const Path*, uint16_t*, int16_t*, uint16_t*, char*, uint16_t*, char*,
                      MemoItemEntry*, uint32_t);
    int32_t (*chain)(const Path*, const uint16_t*, uint16_t*, char*, uint32_t*, uint32_t*);
    int32_t (*chainEx)(const Path*, const uint16_t*, uint16_t*, char*, uint32_t*, uint32_t*,
                       uint32_t);
  };

  template <typename Path>
  void Read(const Exports<Path>& e, const Path* path) {
    const uint16_t first = 1;
    e.comment(path, &commentCode, comment.data());
    infoStatus = e.info(path, reinterpret_cast<ShootingInfo*>(info.data()));
    e.root(path, &itemCount, &rootCode, &text1Length, text1.data(), &text2Length, text2.data(),
           entries.data());
    // This call writes to the same count, code and text fields as the one before it, so those keep
    // what the later call left. Only the entries have a separate buffer.
    e.rootEx(path, &itemCount, &rootCode, &text1Length, text1.data(), &text2Length,
             text2.data(), entriesEx.data(), 3);
    e.chain(path, &first, &fields, block.data(), &length, offsets.data());
    e.chainEx(path, &first, &fieldsEx, blockEx.data(), &lengthEx, offsetsEx.data(), 2);
  }
  void ReadNarrow(const char* path) {
    // The initialisers follow the member order of Exports. All six pointer types differ, so two
    // functions swapped by mistake do not compile.
    Read(Exports<char>{GetAVIMemoFile, GetAVIMemoFileInfo, GetAVIZMetaRootFile,
                       GetAVIZMetaRootFileEx, GetAVIZMetaRootFileBC, GetAVIZMetaRootFileBCEx},
         path);
  }
  void ReadWide(const AvimemoWideChar* path) {
    Read(Exports<AvimemoWideChar>{GetAVIMemoFileW, GetAVIMemoFileInfoW, GetAVIZMetaRootFileW,
                                  GetAVIZMetaRootFileExW, GetAVIZMetaRootFileBCW,
                                  GetAVIZMetaRootFileBCExW},
         path);
  }
  auto Values() const {
    // std::tie holds references, so nothing is copied, and the tuple must not outlive this object.
    // The two entry vectors are left out and compared as bytes in ExpectSame.
    return std::tie(commentCode, comment, infoStatus, info, itemCount, rootCode, text1Length,
                    text2Length, text1, text2, fields, fieldsEx, length, lengthEx, block,
                    blockEx, offsets, offsetsEx);
  }
  void ExpectSame(const Results& o) const {
    EXPECT_TRUE(Values() == o.Values()) << "a W twin wrote other values than its narrow function";
    EXPECT_EQ(0, std::memcmp(entries.data(), o.entries.data(), entries.size() * 4));
    EXPECT_EQ(0, std::memcmp(entriesEx.data(), o.entriesEx.data(), entriesEx.size() * 4));
  }
};

class WidePathTest : public ::testing::Test {
 protected:
  // Must stay declared before dir_, which is initialised from it.
  avimemo_test::TempDir folder_;
  const fs::path dir_ = folder_.path();
};

TEST_F(WidePathTest, TwinsReadWhatTheNarrowFunctionsReadUnderEveryName) {
  const fs::path sample = fs::path(AVIMEMO_SOURCE_DIR) / "samples" / "sample.avi";
  std::u16string deep;
  // Each folder adds 4 + 8 + 1 + 1 = 14 UTF-16 units, so twenty of them give 280, over the 260
  // asserted below before the file name is even added.
  for (char16_t i = 0; i < 20; ++i) {
    deep += u"\u30D5\u30A9\u30EB\u30C0-folder-" + std::u16string(1, char16_t(u'a' + i)) + u"/";
  }
  const std::u16string names[] = {
      u"\u6771\u4EAC\u306E\u6E2F.avi",  // Japanese
      // Greek, Cyrillic and a character beyond 16 bits
      u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1 \u0420\u0443\u0441\u044C \U0001F3A5.avi",
      deep + u"long.avi",  // over 260 UTF-16 units
  };
  ASSERT_GT(deep.size(), 260u);
  for (const std::u16string& name : names) {
    // The path is joined once in UTF-16 and its UTF-8 form derived from that, so both kinds of
    // export are given the same file.
    const std::u16string whole = std::u16string(dir_.u16string()) + u"/" + name;
    const std::string utf8 = Utf8(whole);
    SCOPED_TRACE(utf8);
    // u8path reads the bytes as UTF-8 whatever the locale. The deep name needs its twenty folders
    // made first; for the other names the parent is already there.
    fs::create_directories(fs::u8path(utf8).parent_path());
    fs::copy_file(sample, fs::u8path(utf8));

    Results narrow, wide;
    narrow.ReadNarrow(utf8.c_str());
    std::vector<AvimemoWideChar> w = Wide(whole);
    wide.ReadWide(w.data());
    // Two runs that both failed could leave equal results, so these checks first show that the
    // wide run really read the movie.
    EXPECT_EQ(AVIMEMO_ST_OK, wide.infoStatus);
    EXPECT_EQ(0, std::memcmp(reinterpret_cast<const ShootingInfo*>(wide.info.data())->artist,
                             "Ada Lindqvist", 13));
    EXPECT_NE(-7, wide.commentCode) << "the comment was read";
    EXPECT_GT(wide.fields, 0) << "the chain was read";
    wide.ExpectSame(narrow);
  }
}

TEST_F(WidePathTest, APathThatIsNoUtf16OpensNothing) {
  std::u16string bad = dir_.u16string() + u"/" + std::u16string(1, char16_t(0xDC01)) + u".avi";
  std::vector<AvimemoWideChar> w = Wide(bad);
  Results r;
  r.ReadWide(w.data());
  EXPECT_EQ(AVIMEMO_ST_OPEN_FAILED, r.infoStatus);
  // A failed open leaves the comment code at its starting -7, while the chain's field count is set
  // from 7 to 0.
  EXPECT_EQ(-7, r.commentCode);
  EXPECT_EQ(0, r.fields);
}

}  // namespace
}  // namespace avimemo_test
