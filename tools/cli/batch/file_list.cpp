/*
 * Turns a byte stream of separated names into paths, one per call. Open settles where the bytes
 * come from, and Next cuts entries from them, keeping its place in started_, ended_ and entries_
 * between calls. Once ended_ is set, by the end or by a failure, further calls return false with
 * an empty error. HoldList drains a list through the same Next.
 */
#include "batch/file_list.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "reading/failure_words.h"
#include "platform/native_path.h"

namespace avimemo_cli {

FileList::FileList(std::string name, std::FILE* stream, char separator, bool reopenable)
    : name_(std::move(name)), stream_(stream), separator_(separator), reopenable_(reopenable) {}

FileList::~FileList() {
  // stdin is borrowed, not opened here, so it stays open.
  if (stream_ != stdin) std::fclose(stream_);
}

std::unique_ptr<FileList> FileList::Open(const std::string& name, char separator,
                                         std::string& error) {
  if (name == "-") {
#if defined(_WIN32)
    // Text mode would end the list at a Ctrl-Z and change its line ends.
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    return std::unique_ptr<FileList>(new FileList(name, stdin, separator, false));
  }
  const NativePath native(name);
  const PathFacts facts = LookAtPath(name);
  // Caught before opening because fopen on a folder can succeed on POSIX systems and fail only at
  // the first read.
  if (facts.kind == PathKind::kMissing || facts.kind == PathKind::kFolder) {
    error = PathProblem(facts);
    return nullptr;
  }
#if defined(_WIN32)
  std::FILE* stream = _wfopen(native.Wide(), L"rb");
#else
  std::FILE* stream = std::fopen(native.Narrow(), "rb");
#endif
  if (stream == nullptr) {
    error = OpenFailure(facts, errno);
    return nullptr;
  }
  return std::unique_ptr<FileList>(
      new FileList(name, stream, separator, facts.kind == PathKind::kFile));
}

bool FileList::Next(std::string& path, std::string& error) {
  path.clear();
  error.clear();
  std::string entry;
  while (!ended_) {
    entry.clear();
    int c;
    // getc, not a block read: a list arriving on a pipe is taken as far as
    // it has arrived, and no further.
    while ((c = std::getc(stream_)) != EOF && c != static_cast<unsigned char>(separator_)) {
      // With -0 the loop condition has already taken the NUL as separator, so this is reached only
      // for '\n' lists.
      if (c == '\0') {
        error = "line " + std::to_string(entries_ + 1) +
                " of the list holds a NUL byte (a NUL-separated list needs -0)";
        ended_ = true;
        return false;
      }
      // Tested before the byte is added: an entry of exactly 1048576 bytes passes, one more byte
      // fails.
      if (entry.size() == kMaxListEntry) {
        error = "entry " + std::to_string(entries_ + 1) + " of the list is longer than " +
                std::to_string(kMaxListEntry >> 20) + " MiB";
        ended_ = true;
        return false;
      }
      entry.push_back(static_cast<char>(c));
    }
    if (c == EOF) {
      // No return yet: in "a\nb" the final b is still given, and the next call returns false.
      ended_ = true;
      if (std::ferror(stream_)) {
        error = std::string("cannot read the list: ") + std::strerror(errno);
        return false;
      }
    }
    // Counted before empty entries are skipped, so in "a\n\nb" b is entry 3.
    ++entries_;
    if (!started_) {
      started_ = true;
      if (entry.compare(0, 3, "\xEF\xBB\xBF") == 0) entry.erase(0, 3);
    }
    if (separator_ == '\n' && !entry.empty() && entry.back() == '\r') entry.pop_back();
    if (entry.empty()) continue;
    path = std::move(entry);
    return true;
  }
  return false;
}

std::shared_ptr<const HeldList> HoldList(FileList& list) {
  auto held = std::make_shared<HeldList>();
  held->name = list.name();
  // Next clears path first, so it can be reused after the move.
  std::string path;
  while (list.Next(path, held->error)) held->paths.push_back(std::move(path));
  return held;
}

}  // namespace avimemo_cli
