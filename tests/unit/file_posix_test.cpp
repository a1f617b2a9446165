// The POSIX file layer: a regular file is read at a position the object
// keeps, so its seeks must refuse and allow exactly what lseek would; what
// is not a regular file is refused without waiting.
#if !defined(_WIN32)

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "avimemo.h"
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
  ASSERT_TRUE(file.Open(temp.c_str()));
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
  ASSERT_TRUE(file.Open(temp.c_str()));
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
  ASSERT_TRUE(file.Open(temp.c_str()));
  file.Seek(7, CFile::begin);
  EXPECT_EQ(ReadString(file, 10), "789");  // a short read stops at the end
  EXPECT_EQ(file.GetPosition(), 10u);
  EXPECT_EQ(ReadString(file, 1), "");
  EXPECT_EQ(file.Seek(90, CFile::current), 100u);  // past the end is allowed
  EXPECT_EQ(ReadString(file, 4), "");
  EXPECT_EQ(file.GetPosition(), 100u);
  EXPECT_EQ(file.GetLength(), 10u);
}

// Runs call in a child process and returns what it returned, or -1 when it
// did not end within the deadline (the child is then killed): a path that
// blocks the open fails the test instead of hanging the run.
int InChild(const std::function<int()>& call) {
  int fds[2];
  if (::pipe(fds) != 0) return -2;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    const int result = call();
    ssize_t ignored = ::write(fds[1], &result, sizeof result);
    (void)ignored;
    ::_exit(0);
  }
  ::close(fds[1]);
  int result = -1;
  struct pollfd p = {fds[0], POLLIN, 0};
  const int kDeadlineMs = 30000;
  if (child > 0 && ::poll(&p, 1, kDeadlineMs) == 1 &&
      ::read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) {
    result = -1;
  }
  ::close(fds[0]);
  if (child > 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  return result;
}

// A FIFO with no writer would block an open for reading forever; it, a
// socket, a device and a directory are refused at once, through the file
// layer and through the exports.
TEST(FilePosix, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string fifo = MissingPath();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = MissingPath();
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  struct sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const std::string directory = std::filesystem::temp_directory_path().string();

  for (const std::string& path : {fifo, socketPath, directory, std::string("/dev/null"),
                                  std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(InChild([&] {
                CFile file;
                return file.Open(path.c_str()) != 0 || file.IsOpen() ? 1 : 0;
              }),
              0);
    EXPECT_EQ(InChild([&] {
                ShootingInfo info;
                std::memset(&info, 0x5C, sizeof info);
                int32_t st = GetAVIMemoFileInfo(path.c_str(), &info);
                const uint8_t* b = reinterpret_cast<const uint8_t*>(&info);
                for (size_t i = 0; i < sizeof info; ++i)
                  if (b[i] != 0x5C) return 100;
                return static_cast<int>(st);
              }),
              AVIMEMO_ST_OPEN_FAILED);
    EXPECT_EQ(InChild([&] {
                int16_t code = -1;
                char text[AVIMEMO_COMMENT_CAP];
                std::memset(text, 0x5C, sizeof text);
                GetAVIMemoFile(path.c_str(), &code, text);
                return code == -1 && text[0] == 0x5C ? 0 : 1;
              }),
              0);
  }
  ::close(sock);
  std::filesystem::remove(fifo);
  std::filesystem::remove(socketPath);
}

// Another process holds a write lease on the movie and gives it up when a
// reader comes: the open waits for that, as a blocking open would, instead
// of failing because it was made without blocking.
TEST(FilePosix, AFileUnderAWriteLeaseOpensOnceTheLeaseIsGivenUp) {
  TempFile temp(kTen);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(ready[0]);
    static int leased = -1;
    ::signal(SIGIO, [](int) { ::fcntl(leased, F_SETLEASE, F_UNLCK); });
    leased = ::open(temp.c_str(), O_RDWR);
    const char ok = leased >= 0 && ::fcntl(leased, F_SETLEASE, F_WRLCK) == 0 ? 'y' : 'n';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    ::sleep(30);  // until the lease is broken or the test gives up
    ::_exit(0);
  }
  ::close(ready[1]);
  char ok = 'n';
  const bool told = ::read(ready[0], &ok, 1) == 1;
  ::close(ready[0]);
  if (!told || ok != 'y') {
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    GTEST_SKIP() << "this file system gives no write leases";
  }
  CFile file;
  const int opened = file.Open(temp.c_str());
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  ASSERT_TRUE(opened);
  EXPECT_EQ(ReadString(file, 10), "0123456789");
}

TEST(FilePosix, OpenFailsOnAMissingFileAndOnAnOpenObject) {
  CFile file;
  EXPECT_FALSE(file.Open(MissingPath().c_str()));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Read(nullptr, 0), 0u);
  EXPECT_THROW(file.Seek(0, CFile::begin), CFileException);
  TempFile temp(kTen);
  ASSERT_TRUE(file.Open(temp.c_str()));
  EXPECT_FALSE(file.Open(temp.c_str()));
  EXPECT_TRUE(file.IsOpen());
}

}  // namespace
}  // namespace avimemo_test

#endif  // !_WIN32
