#include "reading/failure_words.h"

#include <sys/stat.h>

#include <cerrno>

#if defined(_WIN32)
#include <windows.h>

#include "reading/wide_path.h"
#endif

#include "api/avimemo.h"

namespace avimemo {

namespace {

constexpr uint32_t kSizeNotSet = 0xFFFFFFFFu;  // what a writer that cannot seek back leaves

std::string N(uint64_t n) { return std::to_string(n); }

}  // namespace

const char* NotAFile(PathKind kind) {
  switch (kind) {
    case PathKind::kPipe: return "is a pipe, not a file";
    case PathKind::kDevice: return "is a device, not a file";
    case PathKind::kSocket: return "is a socket, not a file";
    case PathKind::kOther: return "is not a regular file";
    default: return nullptr;
  }
}

PathFacts LookAtPath(const std::string& path) {
  PathFacts facts;
#if defined(_WIN32)
  struct _stat64 st;
  if (::_wstat64(WidePath(path).c_str(), &st) != 0) {
#else
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
#endif
    facts.error = errno;
    return facts;
  }
  if (S_ISDIR(st.st_mode)) {
    facts.kind = PathKind::kFolder;
  } else if (S_ISREG(st.st_mode)) {
    facts.kind = PathKind::kFile;
#if defined(S_ISFIFO)
  } else if (S_ISFIFO(st.st_mode)) {
    facts.kind = PathKind::kPipe;
#endif
#if defined(S_ISSOCK)
  } else if (S_ISSOCK(st.st_mode)) {
    facts.kind = PathKind::kSocket;
#endif
  } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
    facts.kind = PathKind::kDevice;
  } else {
    facts.kind = PathKind::kOther;
  }
  return facts;
}

std::string PathProblem(const PathFacts& facts) {
  switch (facts.kind) {
    case PathKind::kMissing:
      if (facts.error == EACCES) return "permission denied";
      if (facts.error == ENOENT || facts.error == ENOTDIR) return "no such file";
      return "cannot be opened";
    case PathKind::kFolder: return "is a folder";
    default: return std::string();
  }
}

std::string OpenFailure(const PathFacts& facts, int openError) {
  std::string problem = PathProblem(facts);
  if (!problem.empty()) return problem;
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

std::string HeaderProblem(const uint8_t* header, uint32_t count) {
  // What was read shows it: "RIFF", a size and "AVI ".
  static const char kRiff[] = "RIFF", kAvi[] = "AVI ";
  for (uint32_t k = 0; k < count && k < 12; ++k) {
    if (k < 4 && header[k] != static_cast<uint8_t>(kRiff[k])) return "not an AVI movie";
    if (k >= 8 && header[k] != static_cast<uint8_t>(kAvi[k - 8])) return "not an AVI movie";
  }
  if (count < 12) return "not an AVI movie (too short)";
  return std::string();
}

std::string StatusWords(Status status) {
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

std::string CutShortWords(uint64_t length) {
  return "file ends inside a chunk at byte " + N(length) + " (cut short?)";
}

std::string ZerosWords(uint64_t at, uint64_t length) {
  return "zeros from byte " + N(at) + " where a chunk should begin, of " + N(length) +
         " bytes (made beforehand and never finished?)";
}

std::string VideoLengthWarning(const MovieFacts& facts) {
  std::string words;
  switch (VideoLengthFault(facts)) {
    case LengthFault::kNone: return words;
    case LengthFault::kPlaceholder:
      words = "video stream length is a placeholder (written as a stream?)";
      break;
    case LengthFault::kPastTheFile:
      words = "video stream length " + N(facts.length) +
              " is more frames than the file has room for";
      break;
  }
  switch (FrameCountSource(facts)) {
    case FrameSource::kIndex: return words + ": frames counted in idx1";
    case FrameSource::kOpenDml: return words + ": frames from OpenDML's total (dmlh)";
    default: return words + ": no frame count or duration without idx1";
  }
}

std::string NotReadWords(uint64_t from, uint64_t length, bool afterBody) {
  std::string words = std::string("bytes after the RIFF ") + (afterBody ? "body" : "chunks") +
                      ", from byte " + N(from) + " to the end at byte " + N(length) +
                      ", were not read";
  return afterBody ? words + " (RIFF size too small?)" : words;
}

std::string CheckWalkWarning(Status status, uint32_t riffSize, uint64_t length,
                             bool endedBetween) {
  if (status == ST_OK) return std::string();
  if (status != ST_READ_FAILED) return StatusWords(status);
  // The walk ran out of bytes: at the file's end, with the RIFF size on
  // either side of it.
  const uint64_t bodyEnd = 8 + static_cast<uint64_t>(riffSize);
  if (riffSize == kSizeNotSet)
    return "RIFF size not set (0xFFFFFFFF: written as a stream?); read to the end of the file "
           "at byte " + N(length);
  if (bodyEnd < length) {
    // The walk went on past the RIFF size, as chunks that run over it make
    // it do, to the end of the file.
    std::string words = "RIFF size ends inside a chunk at byte " + N(bodyEnd);
    if (endedBetween) return words + "; read on to the end of the file at byte " + N(length);
    return words + ", and the file ends inside one at byte " + N(length) + " (cut short?)";
  }
  if (endedBetween && bodyEnd > length)
    return "file ends at byte " + N(length) + ", before the end its RIFF size gives at byte " +
           N(bodyEnd) + " (cut short?)";
  return CutShortWords(length);
}

}  // namespace avimemo
