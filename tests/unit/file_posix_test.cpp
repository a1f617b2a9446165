// The POSIX file layer: a regular file is read at a position the object
// keeps, so its seeks must refuse and allow exactly what lseek would; a pipe
// keeps the descriptor's own offset, on which a seek fails.
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "core/file.h"
#include "temp_file.h"

namespace avimemo_test {
namespace {

using avimemo::CFile;
using avimemo::CFileException;

const riffkit::Bytes kTen = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

std::string ReadString(CFile& file, uint32_t n) {
  std::string out(n, '\0');
  out.resize(file.Read(out.data(), n));
  return out;
}

TEST(FilePosix, PositionAndLengthFollowReadsAndSeeks) {
  TempFile temp(kTen);
  CFile file;
  ASSERT_TRUE(file.Open(temp.c_str(), 0));
  EXPECT_EQ(file.GetLength(), 10u);
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_EQ(ReadString(file, 4), "0123");
  EXPECT_EQ(file.GetPosition(), 4u);
  EXPECT_EQ(file.Seek(3, CFile::current), 7u);
  EXPECT_EQ(ReadString(file, 2), "78");
  EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
  EXPECT_EQ(ReadString(file, 1), "6");
  EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
  EXPECT_EQ(ReadString(file, 3), "234");
  EXPECT_EQ(file.GetPosition(), 5u);
  EXPECT_EQ(file.Seek(-5, CFile::current), 0u);
  EXPECT_EQ(ReadString(file, 1), "0");
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetPosition(), 0u);
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(FilePosix, SeekBeforeTheStartIsRefusedAndMovesNothing) {
  TempFile temp(kTen);
  CFile file;
  ASSERT_TRUE(file.Open(temp.c_str(), 0));
  file.Seek(3, CFile::begin);
  const struct {
    int64_t offset;
    CFile::SeekPosition origin;
  } cases[] = {{-1, CFile::begin}, {-4, CFile::current}, {-11, CFile::end},
               {INT64_MIN, CFile::current}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_THROW(file.Seek(c.offset, c.origin), CFileException);
    EXPECT_EQ(file.GetPosition(), 3u);
  }
  EXPECT_EQ(ReadString(file, 1), "3");
  // Back to the very start is still allowed.
  EXPECT_EQ(file.Seek(-4, CFile::current), 0u);
}

TEST(FilePosix, ReadingAtOrPastTheEndDeliversNothing) {
  TempFile temp(kTen);
  CFile file;
  ASSERT_TRUE(file.Open(temp.c_str(), 0));
  file.Seek(7, CFile::begin);
  EXPECT_EQ(ReadString(file, 10), "789");  // a short read stops at the end
  EXPECT_EQ(file.GetPosition(), 10u);
  EXPECT_EQ(ReadString(file, 1), "");
  EXPECT_EQ(file.Seek(90, CFile::current), 100u);  // past the end is allowed
  EXPECT_EQ(ReadString(file, 4), "");
  EXPECT_EQ(file.GetPosition(), 100u);
  EXPECT_EQ(file.GetLength(), 10u);
}

TEST(FilePosix, SeekOnAPipeFails) {
  const std::string path = MissingPath();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // Opening either end of a FIFO waits for the other.
  std::thread writer([&] {
    int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return;
    ssize_t ignored = ::write(fd, "abcdef", 6);
    (void)ignored;
    ::close(fd);
  });
  {
    CFile file;
    const bool opened = file.Open(path.c_str(), 0) != 0;
    EXPECT_TRUE(opened);
    if (opened) {
      EXPECT_EQ(ReadString(file, 3), "abc");
      EXPECT_THROW(file.Seek(1, CFile::current), CFileException);
      EXPECT_THROW(file.Seek(0, CFile::begin), CFileException);
      EXPECT_EQ(ReadString(file, 3), "def");
    } else {
      ::close(::open(path.c_str(), O_RDONLY | O_NONBLOCK));  // lets the writer go
    }
  }
  writer.join();
  std::filesystem::remove(path);
}

TEST(FilePosix, OpenFailsOnAMissingFileAndOnAnOpenObject) {
  CFile file;
  EXPECT_FALSE(file.Open(MissingPath().c_str(), 0));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(nullptr, 0), 0u);
  EXPECT_THROW(file.Seek(0, CFile::begin), CFileException);
  TempFile temp(kTen);
  ASSERT_TRUE(file.Open(temp.c_str(), 0));
  EXPECT_FALSE(file.Open(temp.c_str(), 0));
  EXPECT_TRUE(file.IsOpen());
}

}  // namespace
}  // namespace avimemo_test

#endif  // !_WIN32
