// The movies that the command line names, one at a time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "batch/file_list.h"
#include "platform/folder_tree.h"

namespace avimemo_cli {

struct Input {
  std::string path;   // UTF-8 on Windows, bytes elsewhere
  std::string error;  // set when the input is known to be unreadable already
  bool folder = false;  // the error is a folder's, not a file's
  bool list = false;    // the error is a list's (-@): it could not be read on
  bool standardInput = false;  // the PATH "-" (batch/standard_input.h)
};

// A list of paths (-@) among the PATHs: its paths come after the first `at`
// PATHs, and are taken as PATHs are.
struct ListSource {
  size_t at = 0;
  FileList* stream = nullptr;             // read as the walk reaches it: by one walk only
  std::shared_ptr<const HeldList> held;  // or read whole before: by any number of walks
};

// Each PATH in order: "-" is standard input (a list's "-" is a file of that
// name); a file is taken as it is, whatever its name; a folder
// gives its regular files whose names end in "." and one of the extensions
// (ASCII letters in any case), in byte order of their names, and with
// recursive its subfolders' files too, each subfolder where its name falls in
// that order.  Hidden subfolders (names starting with '.') are passed over;
// a PATH is walked whatever its name.  Links to folders are not followed
// while descending, so no loop is walked.  A PATH that is a pipe, socket or
// device, and a folder that cannot be read (or not to its end), come as an
// input with the reason.
//
// The walk is lazy: it holds the names of the folders it stands in, not the
// inputs of the whole tree, and draws on a list only as far as it has come.
// A list that cannot be read on comes as an input with the reason, named by
// the list, where its next path would have come.
class InputWalk {
 public:
  InputWalk(const std::vector<std::string>& paths, const std::vector<std::string>& extensions,
            bool recursive, std::vector<ListSource> lists = {});

  // The next input; false when there is none.
  bool Next(Input& input);

  // Whether some PATH is a folder, and so the inputs are not the PATHs.  The
  // paths of lists are not looked at before the walk reaches them.
  bool AnyFolder() const { return anyFolder_; }
  bool AnyList() const { return !lists_.empty(); }

 private:
  struct Level {
    std::string path;
    std::vector<FolderEntry> entries;  // sorted
    size_t next = 0;
  };
  struct Named {
    std::string path;
    bool folder;
    std::string reason;
    bool list = false;  // reason is a list's
    bool standardInput = false;
  };

  static Named Look(const std::string& path);
  bool NextNamed(Named& named);
  bool EnterFolder(const std::string& nameOrPath, const std::string& path, Input& failure);

  std::vector<Named> named_;
  size_t nextNamed_ = 0;
  std::vector<ListSource> lists_;  // in the order of their `at`
  size_t nextList_ = 0;
  size_t nextHeld_ = 0;  // in lists_[nextList_].held
  std::vector<std::string> extensions_;
  bool recursive_;
  bool anyFolder_ = false;
  FolderTree tree_;
  std::vector<Level> levels_;  // the folders entered, outermost first
};

// Whether name ends in "." + one of the extensions (lower case), in any case.
bool HasExtension(const std::string& name, const std::vector<std::string>& extensions);

}  // namespace avimemo_cli
