/*
 * Expands the given paths into one flat list of inputs. CollectInputs keeps their order and hands
 * folders to AddFolder, which appends matching files and, if recursive, calls itself for
 * subfolders. A folder that fails to list becomes an entry with an error, so the other paths are
 * still handled.
 */
#include "inputs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace avimemo_cli {

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string name;
  std::string path;
  bool folder;
};

void AddFolder(const std::string& folder, const std::vector<std::string>& extensions,
               bool recursive, std::vector<Input>& out) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(folder), ec), end;
  if (ec) {
    out.push_back({folder, "folder cannot be read", true});
    return;
  }
  std::vector<Entry> entries;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    // Kept apart from ec, so that a failed look at one entry does not end the listing.
    std::error_code typeError;
    const fs::file_status linkStatus = it->symlink_status(typeError);
    const bool folderHere = fs::is_directory(linkStatus);
    std::string name, path;
    try {
      name = it->path().filename().string();
      path = it->path().string();
    } catch (...) {
      continue;  // a name the platform cannot give as a narrow string
    }
    if (folderHere) {
      if (recursive) entries.push_back({name, path, true});
    } else if (HasExtension(name, extensions) && !fs::is_directory(it->status(typeError))) {
      entries.push_back({name, path, false});
    }
  }
  // The entries met before the failure are still used, after this error.
  if (ec) out.push_back({folder, "folder cannot be read to its end", true});
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (const Entry& e : entries) {
    if (e.folder)
      AddFolder(e.path, extensions, recursive, out);
    else
      out.push_back({e.path, std::string()});
  }
}

}  // namespace

bool HasExtension(const std::string& name, const std::vector<std::string>& extensions) {
  for (const std::string& ext : extensions) {
    // Something must stand before the dot: for avi, the 4 characters of .avi are too few, while
    // a.avi has 5 and its dot at 1.
    if (name.size() <= ext.size() + 1) continue;
    const size_t dot = name.size() - ext.size() - 1;
    if (name[dot] != '.') continue;
    bool same = true;
    for (size_t k = 0; k < ext.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(name[dot + 1 + k])) ==
             static_cast<unsigned char>(ext[k]);
    if (same) return true;
  }
  return false;
}

std::vector<Input> CollectInputs(const std::vector<std::string>& paths,
                                 const std::vector<std::string>& extensions, bool recursive) {
  std::vector<Input> out;
  for (const std::string& path : paths) {
    // A path whose look-up fails counts as no folder and is listed without an error.
    std::error_code ec;
    if (fs::is_directory(fs::path(path), ec))
      AddFolder(path, extensions, recursive, out);
    else
      out.push_back({path, std::string()});
  }
  return out;
}

}  // namespace avimemo_cli
