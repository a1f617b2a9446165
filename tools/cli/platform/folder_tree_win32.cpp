// The folder walk by wide names: every path the walk gives is UTF-8, made
// from the names as the file system holds them, whatever the ANSI code page.
// Win32's own listing (FindFirstFileExW), not the C++ library's: that one
// makes its entries inside functions that may not throw, so that memory
// that runs out while it lists a folder ends the process.
#include <windows.h>

#include "reading/wide_path.h"
#include "platform/folder_tree.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

namespace {

std::string Utf8(const wchar_t* wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string out(bytes > 1 ? static_cast<size_t>(bytes - 1) : 0, '\0');
  if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, wide, -1, &out[0], bytes, nullptr, nullptr);
  return out;
}

// One listing's handle, closed however the listing ends.
class Listing {
 public:
  explicit Listing(HANDLE h) : h_(h) {}
  ~Listing() {
    if (h_ != INVALID_HANDLE_VALUE) FindClose(h_);
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder + name;
  return folder + "\\" + name;
}

struct FolderTree::Impl {
  std::vector<std::string> entered;  // the folder the walk stands in last
};

FolderTree::FolderTree() : impl_(std::make_unique<Impl>()) {}
FolderTree::~FolderTree() = default;

bool FolderTree::Enter(const std::string& nameOrPath, bool subfolders,
                       const std::function<bool(const std::string&)>& keepFile,
                       std::vector<FolderEntry>& entries, std::string& error) {
  const std::string folder =
      impl_->entered.empty() ? nameOrPath : JoinPath(impl_->entered.back(), nameOrPath);
  const std::wstring pattern = avimemo::WidePath(JoinPath(folder, "*"));
  WIN32_FIND_DATAW found;
  Listing listing(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0));
  // Even an empty folder lists "." and "..".
  if (listing.get() == INVALID_HANDLE_VALUE) {
    error = "folder cannot be read";
    return false;
  }
  impl_->entered.push_back(folder);
  do {
    const std::string name = Utf8(found.cFileName);
    if (name == "." || name == "..") continue;
    const bool folderEntry = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (folderEntry) {
      // A link to a folder is not listed: the walk follows none.
      if (!link && subfolders) entries.push_back({name, true});
    } else if (keepFile(name)) {
      // Files, and links to files (whose reader says so when they lead
      // nowhere).
      entries.push_back({name, false});
    }
  } while (FindNextFileW(listing.get(), &found));
  if (GetLastError() != ERROR_NO_MORE_FILES) error = "folder cannot be read to its end";
  return true;
}

bool FolderTree::Leave(std::string& error) {
  error.clear();
  if (!impl_->entered.empty()) impl_->entered.pop_back();
  return true;
}

}  // namespace avimemo_cli
