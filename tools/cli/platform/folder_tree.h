// The platform's part of the folder scan: the folders of one walk, entered
// one below the other.  POSIX builds walk by handles (folder_tree_posix.cpp),
// so that depth costs nothing; Windows builds by wide names
// (folder_tree_win32.cpp).  Paths and names are UTF-8 on Windows, bytes
// elsewhere.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace avimemo_cli {

struct FolderEntry {
  std::string name;
  bool folder = false;  // a subfolder; links to folders are not listed
};

// The path of name inside folder, with the platform's separator.
std::string JoinPath(const std::string& folder, const std::string& name);

class FolderTree {
 public:
  FolderTree();
  ~FolderTree();
  FolderTree(const FolderTree&) = delete;
  FolderTree& operator=(const FolderTree&) = delete;

  // Enters a folder and lists it into entries (empty when called): at the
  // top the folder at path, inside a folder its subfolder of that name.
  // Lists regular files and links to them (and links that lead nowhere,
  // whose reader says so) for which keepFile is true, and with subfolders
  // real subfolders.  Returns false
  // with the reason in error when the folder cannot be opened; the walk
  // then stays where it was.  Returns true with error set when the listing
  // broke off: entries holds what was listed before.
  bool Enter(const std::string& nameOrPath, bool subfolders,
             const std::function<bool(const std::string&)>& keepFile,
             std::vector<FolderEntry>& entries, std::string& error);

  // Back to the folder that the last Enter left.  Returns false with the
  // reason in error when that folder cannot be reached again (it moved);
  // the walk is then back at the top.
  bool Leave(std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace avimemo_cli
