/*
 * Puts a failed reading into a short phrase for the user. FailureReason chooses by the library's
 * status and, where that alone is too coarse, looks at the path again, through PathProblem when
 * the open failed. That look comes after the failure, so it tells the path's state now, not at the
 * walk.
 */
#include "failure_reason.h"

#include <sys/stat.h>

#include <cerrno>

#include "avimemo.h"

namespace avimemo_cli {

namespace {

// The bytes of "RIFF", the RIFF size and "AVI ".
constexpr long long kAviHeaderSize = 12;

}  // namespace

std::string PathProblem(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR: return "no such file";
      case EACCES: return "permission denied";
      default: return "cannot be opened";
    }
  }
  if (S_ISDIR(st.st_mode)) return "is a folder";
  return std::string();
}

std::string FailureReason(int32_t status, const std::string& path) {
  switch (status) {
    case AVIMEMO_ST_OPEN_FAILED: {
      std::string problem = PathProblem(path);
      // stat needs no read permission on the file itself, so a failed open can still find no
      // problem here.
      return problem.empty() ? "cannot be opened" : problem;
    }
    case AVIMEMO_ST_READ_FAILED: {
      struct stat st;
      // A file of 11 bytes is too short; one of 12 ended inside a chunk.
      if (::stat(path.c_str(), &st) == 0 && st.st_size < kAviHeaderSize)
        return "not an AVI movie (too short)";
      return "file ends inside a chunk";
    }
    case AVIMEMO_ST_ALLOC_FAILED:
      return "a chunk declares a size that cannot be read, or the memo root is refused";
    case AVIMEMO_ST_BAD_SIZE: return "a memo item declares more bytes than it holds";
    case AVIMEMO_ST_NOT_AVI: return "not an AVI movie";
    default: return "unreadable (status " + std::to_string(status) + ")";
  }
}

}  // namespace avimemo_cli
