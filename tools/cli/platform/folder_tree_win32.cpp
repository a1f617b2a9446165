// The folder walk by wide names: every path the walk gives is UTF-8, made
// from the names as the file system holds them, whatever the ANSI code page.
#include <filesystem>
#include <system_error>

#include "platform/folder_tree.h"

namespace avimemo_cli {

namespace fs = std::filesystem;

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

struct FolderTree::Impl {
  std::vector<fs::path> entered;  // the folder the walk stands in last
};

FolderTree::FolderTree() : impl_(std::make_unique<Impl>()) {}
FolderTree::~FolderTree() = default;

bool FolderTree::Enter(const std::string& nameOrPath, bool subfolders,
                       const std::function<bool(const std::string&)>& keepFile,
                       std::vector<FolderEntry>& entries, std::string& error) {
  const fs::path folder = impl_->entered.empty() ? fs::u8path(nameOrPath)
                                                 : impl_->entered.back() / fs::u8path(nameOrPath);
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    error = "folder cannot be read";
    return false;
  }
  impl_->entered.push_back(folder);
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    const std::string name = it->path().filename().u8string();
    if (fs::is_directory(it->symlink_status(typeError))) {
      if (subfolders) entries.push_back({name, true});
    } else if (keepFile(name)) {
      const fs::file_status target = it->status(typeError);
      if (fs::is_regular_file(target) || !fs::exists(target)) entries.push_back({name, false});
    }
  }
  if (ec) error = "folder cannot be read to its end";
  return true;
}

bool FolderTree::Leave(std::string& error) {
  error.clear();
  if (!impl_->entered.empty()) impl_->entered.pop_back();
  return true;
}

}  // namespace avimemo_cli
