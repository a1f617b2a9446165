// The movies that the command line names, one at a time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "folder_tree.h"

namespace avimemo_cli {

struct Input {
  std::string path;   // UTF-8 on Windows, bytes elsewhere
  std::string error;  // set when the input is known to be unreadable already
  bool folder = false;  // the error is a folder's, not a file's
};

// Each PATH in order: a file is taken as it is, whatever its name; a folder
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
// inputs of the whole tree.
class InputWalk {
 public:
  InputWalk(const std::vector<std::string>& paths, const std::vector<std::string>& extensions,
            bool recursive);

  // The next input; false when there is none.
  bool Next(Input& input);

  // Whether some PATH is a folder, and so the inputs are not the PATHs.
  bool AnyFolder() const { return anyFolder_; }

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
  };

  bool EnterFolder(const std::string& nameOrPath, const std::string& path, Input& failure);

  std::vector<Named> named_;
  size_t nextNamed_ = 0;
  std::vector<std::string> extensions_;
  bool recursive_;
  bool anyFolder_ = false;
  FolderTree tree_;
  std::vector<Level> levels_;  // the folders entered, outermost first
};

// Whether name ends in "." + one of the extensions (lower case), in any case.
bool HasExtension(const std::string& name, const std::vector<std::string>& extensions);

}  // namespace avimemo_cli
