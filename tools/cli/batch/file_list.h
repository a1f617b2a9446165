// The lists of paths given with -@ FILE or -@ - (standard input).
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace avimemo_cli {

// The longest entry a list may hold: far more than any path, little enough
// that a list that is not one (a movie given by mistake) costs no memory.
constexpr size_t kMaxListEntry = 1 << 20;

// One list, read an entry at a time as the walk reaches it, so that a list
// of millions of paths, or one still arriving on a pipe, is never held
// whole.  Entries end at the separator: '\n' (a '\r' before it is dropped,
// for lists written on Windows), or '\0' for -0 (nothing dropped, as a name
// may hold any other byte).  Empty entries are passed over, the last entry
// need not end with a separator, and a UTF-8 byte-order mark at the start
// is passed over.  Every other byte is part of the path: blanks and '#' too.
class FileList {
 public:
  // name "-" is standard input.  Returns null with a reason when the list
  // cannot be opened.
  static std::unique_ptr<FileList> Open(const std::string& name, char separator,
                                        std::string& error);
  ~FileList();
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  const std::string& name() const { return name_; }

  // Whether the list is a regular file that another walk may open and read
  // again from its start.
  bool Reopenable() const { return reopenable_; }

  // The next path; false at the end of the list.  false with error set when
  // the list cannot be read on (a read error; with '\n' lists an entry that
  // holds a NUL byte, which is a NUL-separated list without -0; an entry
  // longer than kMaxListEntry): the list then ends there.
  bool Next(std::string& path, std::string& error);

 private:
  FileList(std::string name, std::FILE* stream, char separator, bool reopenable);

  std::string name_;
  std::FILE* stream_;
  char separator_;
  bool reopenable_;
  bool started_ = false;
  bool ended_ = false;
  size_t entries_ = 0;  // entries ended so far, empty ones too: the line number
};

// A list read whole, for a format that walks the inputs twice: any number
// of walks may go over it.
struct HeldList {
  std::string name;
  std::vector<std::string> paths;
  std::string error;  // why the list ended after paths, if not at its end
};

std::shared_ptr<const HeldList> HoldList(FileList& list);

}  // namespace avimemo_cli
