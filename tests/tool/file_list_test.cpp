// The lists of -@: how their bytes become paths, where a list's paths come
// among the PATHs, and a list that cannot be read on.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "batch/file_list.h"
#include "batch/inputs.h"

namespace avimemo_cli {
namespace {

using namespace std::string_literals;

class ListFile : public testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/avimemo-list-XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path_ = name;
  }
  void TearDown() override { unlink(path_.c_str()); }

  void Write(const std::string& bytes) {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }

  // The list's paths joined by "|", then "error: " and the reason if any.
  std::string Read(const std::string& bytes, char separator) {
    Write(bytes);
    std::string error;
    std::unique_ptr<FileList> list = FileList::Open(path_, separator, error);
    if (!list) return "open: " + error;
    std::string got, path;
    for (bool first = true; list->Next(path, error); first = false) got += (first ? "" : "|") + path;
    if (!error.empty()) got += " error: " + error;
    return got;
  }

  std::string path_;
};

TEST_F(ListFile, GivesOnePathAnEntryAsItStands) {
  struct Case {
    std::string bytes;
    char separator;
    std::string paths;
  };
  const Case cases[] = {
      {"a.avi\nb.avi\n", '\n', "a.avi|b.avi"},
      {"a.avi\nb.avi", '\n', "a.avi|b.avi"},        // the last line without its newline
      {"a.avi\r\nb.avi\r\n", '\n', "a.avi|b.avi"},  // written on Windows
      {"a.avi\r", '\n', "a.avi"},
      {"\n\na.avi\n\r\n\nb.avi\n\n", '\n', "a.avi|b.avi"},  // empty lines name nothing
      {"\xEF\xBB\xBF" "a.avi\n", '\n', "a.avi"},             // a byte-order mark
      {"b.avi\n\xEF\xBB\xBF" "a.avi\n", '\n', "b.avi|\xEF\xBB\xBF" "a.avi"},  // only at the start
      // Blanks, '#' and a CR inside a name are the name's.
      {" a.avi \n#b.avi\nc\rd.avi\n", '\n', " a.avi |#b.avi|c\rd.avi"},
      {"", '\n', ""},
      {"a.avi\0b\nc.avi\0\0d.avi\r\0"s, '\0', "a.avi|b\nc.avi|d.avi\r"},
      {"a.avi", '\0', "a.avi"},
      // A NUL-separated list read as lines stops at once, before any path.
      {"a.avi\0b.avi\0"s, '\n',
       " error: line 1 of the list holds a NUL byte (a NUL-separated list needs -0)"},
      {"a.avi\n\nb\0"s, '\n',
       "a.avi error: line 3 of the list holds a NUL byte (a NUL-separated list needs -0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(c.paths, Read(c.bytes, c.separator));
  }
}

TEST_F(ListFile, RefusesAnEntryLongerThanAnyPathAndAListThatIsNone) {
  EXPECT_EQ("a.avi|" + std::string(kMaxListEntry, 'x'),
            Read("a.avi\n" + std::string(kMaxListEntry, 'x') + "\n", '\n'));
  EXPECT_EQ("a.avi error: entry 2 of the list is longer than 1 MiB",
            Read("a.avi\n" + std::string(kMaxListEntry + 1, 'x') + "\nb.avi\n", '\n'));
  std::string error;
  EXPECT_EQ(FileList::Open(path_ + ".missing", '\n', error), nullptr);
  EXPECT_EQ(error, "no such file");
  EXPECT_EQ(FileList::Open("/tmp", '\n', error), nullptr);
  EXPECT_EQ(error, "is a folder");
}

// The paths of the walk, with the reason of an input that has one.
std::vector<std::string> Walked(InputWalk& walk) {
  std::vector<std::string> got;
  Input input;
  while (walk.Next(input)) got.push_back(input.path + (input.list ? " (list): " + input.error : ""));
  return got;
}

TEST_F(ListFile, PathsOfListsComeWhereTheListsStandAndAFailureWhereTheListStopped) {
  Write("l1\nl2\n");
  std::string error;
  std::unique_ptr<FileList> stream = FileList::Open(path_, '\n', error);
  ASSERT_NE(stream, nullptr);
  EXPECT_TRUE(stream->Reopenable());
  auto held = std::make_shared<HeldList>();
  held->name = "held";
  held->paths = {"h1"};
  held->error = "cannot read the list: Input/output error";
  auto empty = std::make_shared<HeldList>();
  empty->name = "empty";

  ListSource first;
  first.at = 0;
  first.stream = stream.get();
  ListSource second;
  second.at = 2;
  second.held = held;
  ListSource third;
  third.at = 2;
  third.held = empty;
  ListSource last;
  last.at = 3;
  last.held = held;
  InputWalk walk({"a", "b", "c"}, {"avi"}, false, {first, second, third, last});
  EXPECT_EQ(Walked(walk),
            (std::vector<std::string>{"l1", "l2", "a", "b", "h1",
                                      "held (list): cannot read the list: Input/output error", "c",
                                      "h1", "held (list): cannot read the list: Input/output error"}));
}

TEST_F(ListFile, IsReadNoFurtherThanTheWalkHasCome) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  std::FILE* writer = fdopen(pipeFds[1], "w");
  ASSERT_NE(writer, nullptr);
  ASSERT_EQ(dup2(pipeFds[0], 0), 0);  // the list on standard input
  close(pipeFds[0]);
  clearerr(stdin);
  std::string error;
  std::unique_ptr<FileList> list = FileList::Open("-", '\n', error);
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->Reopenable());
  std::string path;
  // The first path is given while the second has not been written: a read
  // that waited for more would never return here.
  std::fputs("one.avi\ntw", writer);
  std::fflush(writer);
  ASSERT_TRUE(list->Next(path, error));
  EXPECT_EQ(path, "one.avi");
  std::fputs("o.avi\n", writer);
  std::fclose(writer);
  ASSERT_TRUE(list->Next(path, error));
  EXPECT_EQ(path, "two.avi");
  EXPECT_FALSE(list->Next(path, error));
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace avimemo_cli
