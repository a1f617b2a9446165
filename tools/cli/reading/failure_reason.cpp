#include "reading/failure_reason.h"

#include <sys/stat.h>

#include <cerrno>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "avimemo.h"

namespace avimemo_cli {

namespace {

// "RIFF", a size and "AVI ": what the first 12 bytes must be; the size may
// be anything.
bool HeaderMatches(const FileTrace& trace) {
  static const char kRiff[] = "RIFF", kAvi[] = "AVI ";
  for (uint32_t k = 0; k < trace.headerBytes; ++k) {
    if (k < 4 && trace.header[k] != static_cast<uint8_t>(kRiff[k])) return false;
    if (k >= 8 && trace.header[k] != static_cast<uint8_t>(kAvi[k - 8])) return false;
  }
  return true;
}

}  // namespace

const char* NotAFile(PathKind kind) {
  switch (kind) {
    case PathKind::Pipe: return "is a pipe, not a file";
    case PathKind::Device: return "is a device, not a file";
    case PathKind::Socket: return "is a socket, not a file";
    case PathKind::Other: return "is not a regular file";
    default: return nullptr;
  }
}

PathFacts LookAtPath(const NativePath& path) {
  PathFacts facts;
#if defined(_WIN32)
  struct _stat64 st;
  if (::_wstat64(path.Wide(), &st) != 0) {
#else
  struct stat st;
  if (::stat(path.Narrow(), &st) != 0) {
#endif
    facts.error = errno;
    return facts;
  }
  if (S_ISDIR(st.st_mode)) {
    facts.kind = PathKind::Folder;
  } else if (S_ISREG(st.st_mode)) {
    facts.kind = PathKind::File;
#if defined(S_ISFIFO)
  } else if (S_ISFIFO(st.st_mode)) {
    facts.kind = PathKind::Pipe;
#endif
#if defined(S_ISSOCK)
  } else if (S_ISSOCK(st.st_mode)) {
    facts.kind = PathKind::Socket;
#endif
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    facts.kind = PathKind::Device;
  } else {
    facts.kind = PathKind::Other;
  }
  return facts;
}

std::string PathProblem(const PathFacts& facts) {
  switch (facts.kind) {
    case PathKind::Missing:
      if (facts.error == EACCES) return "permission denied";
      if (facts.error == ENOENT || facts.error == ENOTDIR) return "no such file";
      return "cannot be opened";
    case PathKind::Folder: return "is a folder";
    default: return std::string();
  }
}

std::string OpenFailure(const PathFacts& facts, int openError) {
  if (const char* words = NotAFile(facts.kind)) return words;
#if defined(_WIN32)
  switch (openError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return "no such file";
    case ERROR_ACCESS_DENIED: return "permission denied";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return "in use by another program";
    case ERROR_TOO_MANY_OPEN_FILES: return "too many open files";
    default: return "cannot be opened";
  }
#else
  switch (openError) {
    case ENOENT:
    case ENOTDIR: return "no such file";
    case EACCES:
    case EPERM: return "permission denied";
    case EMFILE:
    case ENFILE: return "too many open files";
    case EISDIR: return "is a folder";
    default: return "cannot be opened";
  }
#endif
}

std::string HeaderProblem(const FileTrace& trace, const PathFacts& facts) {
  // What was read shows it: the reason holds whatever the path is.
  if (!HeaderMatches(trace)) return "not an AVI movie";
  if (const char* words = NotAFile(facts.kind)) return words;
  if (trace.headerBytes < sizeof trace.header) return "not an AVI movie (too short)";
  return std::string();
}

std::string StatusWords(int32_t status) {
  switch (status) {
    case AVIMEMO_ST_OPEN_FAILED: return "cannot be opened";
    case AVIMEMO_ST_READ_FAILED: return "file ends inside a chunk";
    case AVIMEMO_ST_ALLOC_FAILED:
      return "a chunk declares a size that cannot be read, or the memo root is refused";
    case AVIMEMO_ST_BAD_SIZE: return "a memo item declares more bytes than it holds";
    case AVIMEMO_ST_NOT_AVI: return "a chunk of a kind the movie format has not";
    default: return "unreadable (status " + std::to_string(status) + ")";
  }
}

}  // namespace avimemo_cli
