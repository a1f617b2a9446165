// The folder scan: which entries become inputs, in which order, and what a
// named path that is no file says; paths longer than PATH_MAX.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "batch/inputs.h"
#include "platform/long_path.h"

namespace avimemo_cli {
namespace {

// Each test builds a real directory tree under a fresh temporary root and compares what InputWalk
// hands out with a literal list of paths and reasons. SetUp makes the root and TearDown removes it
// with all it holds; File, Folder and Link take paths below it, so a folder must be made before
// what goes inside. Walk drains an InputWalk into strings free of the random root name, so that
// order, error text and unexpected entries are judged in one comparison. The last test goes down
// by directory descriptors and also opens what the walk found.
class Tree : public testing::Test {
 protected:
  void SetUp() override {
    // This has to be a writable array, since mkdtemp replaces the X's in place and the finished
    // name is read back from it.
    char name[] = "/tmp/avimemo-inputs-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
  }
  void TearDown() override {
    const std::string command = "rm -rf '" + root_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  void File(const std::string& relative) {
    const int fd = open((root_ + "/" + relative).c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0) << relative;
    close(fd);
  }
  void Folder(const std::string& relative) {
    ASSERT_EQ(mkdir((root_ + "/" + relative).c_str(), 0755), 0) << relative;
  }
  // The target is stored as given, so a relative one is resolved from the link's own folder, and
  // it need not exist.
  void Link(const std::string& target, const std::string& relative) {
    ASSERT_EQ(symlink(target.c_str(), (root_ + "/" + relative).c_str()), 0) << relative;
  }

  // Every input of the walk: its path below the root, and its reason.
  std::vector<std::string> Walk(const std::vector<std::string>& paths, bool recursive) {
    InputWalk walk(paths, {"avi"}, recursive);
    std::vector<std::string> got;
    Input input;
    while (walk.Next(input)) {
      std::string path = input.path;
      // The extra character is the slash after the root. A path outside the root, such as
      // /dev/null, keeps its full spelling.
      if (path.compare(0, root_.size() + 1, root_ + "/") == 0) path.erase(0, root_.size() + 1);
      if (!input.error.empty()) path += ": " + input.error;
      if (input.folder) path += " (folder)";
      got.push_back(path);
    }
    return got;
  }

  std::string root_;
};

// Byte order puts '.' before 'B' and 'B' before 'a', so B.AVI precedes a.avi, and it is matched
// although the extension is given in lower case. A pipe met in a scan is dropped silently, and so
// are links to folders, even one named linkdir.avi; a dangling link is still listed, without a
// reason.
TEST_F(Tree, GivesRegularFilesInByteOrderAndSubfoldersButHiddenOnesWhereTheirNamesFall) {
  File("a.avi");
  File("B.AVI");
  File(".hidden.avi");
  File("notes.txt");
  Folder("sub");
  File("sub/d.avi");
  Folder("sub/deeper");
  File("sub/deeper/e.avi");
  Folder("z");
  Folder(".Trashes");
  File(".Trashes/gone.avi");
  ASSERT_EQ(mkfifo((root_ + "/fifo.avi").c_str(), 0644), 0);
  Link("a.avi", "link.avi");
  Link("nowhere.avi", "dangling.avi");
  Link("sub", "linkdir");
  Link("sub", "linkdir.avi");

  EXPECT_EQ(Walk({root_}, true),
            (std::vector<std::string>{".hidden.avi", "B.AVI", "a.avi", "dangling.avi", "link.avi",
                                      "sub/d.avi", "sub/deeper/e.avi"}));
  EXPECT_EQ(Walk({root_}, false),
            (std::vector<std::string>{".hidden.avi", "B.AVI", "a.avi", "dangling.avi", "link.avi"}));
  // Named, a hidden folder is walked; a trailing slash adds no second one.
  EXPECT_EQ(Walk({root_ + "/.Trashes/"}, true), (std::vector<std::string>{".Trashes/gone.avi"}));
}

TEST_F(Tree, NamedPathsComeAsTheyAreWithAReasonForWhatIsNoFile) {
  File("x.txt");
  ASSERT_EQ(mkfifo((root_ + "/pipe.avi").c_str(), 0644), 0);
  const std::vector<std::string> named = {root_ + "/x.txt", root_ + "/missing.avi",
                                          root_ + "/pipe.avi", "/dev/null", root_};
  // A named file is given whatever its extension, so x.txt appears once, for its own name. The
  // root named last adds nothing: its x.txt has the wrong extension and its pipe is skipped in a
  // scan.
  EXPECT_EQ(Walk(named, false),
            (std::vector<std::string>{"x.txt", "missing.avi", "pipe.avi: is a pipe, not a file",
                                      "/dev/null: is a device, not a file"}));
  EXPECT_TRUE(InputWalk({root_}, {"avi"}, false).AnyFolder());
  // "-" is standard input, never looked at as a path; "./-" is a file.
  InputWalk dash({"-", "./-"}, {"avi"}, false);
  Input first, second;
  ASSERT_TRUE(dash.Next(first) && dash.Next(second));
  EXPECT_TRUE(first.standardInput);
  EXPECT_EQ("-", first.path);
  EXPECT_EQ("", first.error);
  EXPECT_FALSE(second.standardInput);
  EXPECT_FALSE(InputWalk({root_ + "/x.txt", root_ + "/missing.avi"}, {"avi"}, false).AnyFolder());
}

TEST_F(Tree, WalksAndOpensATreeDeeperThanPathMax) {
  // 1,500 levels of "ab": 4,500 bytes of path below the root.
  const int levels = 1500;
  int fd = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // Each level is made relative to its parent's descriptor, because a full path this long would be
  // refused by the system calls. The parent is closed at once, so the depth doesn't use up
  // descriptors.
  for (int k = 0; k < levels; ++k) {
    ASSERT_EQ(mkdirat(fd, "ab", 0755), 0);
    const int next = openat(fd, "ab", O_RDONLY | O_DIRECTORY);
    close(fd);
    ASSERT_GE(next, 0);
    fd = next;
  }
  const int file = openat(fd, "deep.avi", O_WRONLY | O_CREAT, 0644);
  ASSERT_EQ(write(file, "RIFF", 4), 4);
  close(file);
  close(fd);

  std::string deep = root_;
  for (int k = 0; k < levels; ++k) deep += "/ab";
  deep += "/deep.avi";
  ASSERT_GT(deep.size(), static_cast<size_t>(PATH_MAX));
  InputWalk walk({root_}, {"avi"}, true);
  Input input;
  ASSERT_TRUE(walk.Next(input));
  EXPECT_EQ(deep, input.path);
  EXPECT_EQ("", input.error);
  EXPECT_FALSE(walk.Next(input));

  // The path is too long for a plain open, so name() must give a spelling that open accepts and
  // that leads to the same four bytes.
  LongPathFile opened(deep);
  EXPECT_EQ("", opened.error());
  char bytes[8] = {};
  const int again = open(opened.name().c_str(), O_RDONLY);
  ASSERT_GE(again, 0) << opened.name();
  EXPECT_EQ(read(again, bytes, sizeof bytes), 4);
  close(again);
  EXPECT_EQ(std::string("RIFF"), bytes);

  // The last 8 characters are "deep.avi", of which the first 4 are replaced. The folder still
  // exists, so the reason must be the missing file and not the length of the path.
  deep.replace(deep.size() - 8, 4, "gone");
  EXPECT_EQ("no such file", LongPathFile(deep).error());
}

}  // namespace
}  // namespace avimemo_cli
