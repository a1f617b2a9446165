#include "batch/inputs.h"

#include <algorithm>
#include <cctype>

#include "batch/standard_input.h"
#include "reading/failure_words.h"

namespace avimemo_cli {

// The library's reading, texts and fields, by their own names.
using namespace avimemo;

bool HasExtension(const std::string& name, const std::vector<std::string>& extensions) {
  for (const std::string& ext : extensions) {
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

InputWalk::InputWalk(const std::vector<std::string>& paths,
                     const std::vector<std::string>& extensions, bool recursive,
                     std::vector<ListSource> lists)
    : lists_(std::move(lists)), extensions_(extensions), recursive_(recursive) {
  for (const std::string& path : paths) {
    named_.push_back(path == kStandardInput ? Named{path, false, "", false, true} : Look(path));
    anyFolder_ = anyFolder_ || named_.back().folder;
  }
}

InputWalk::Named InputWalk::Look(const std::string& path) {
  // A path that is missing, or no file, is still taken as a file: its
  // reader says why it cannot be read, unless it is plainly no file.
  const PathKind kind = LookAtPath(path).kind;
  const char* notAFile = NotAFile(kind);
  return Named{path, kind == PathKind::kFolder, notAFile != nullptr ? notAFile : ""};
}

// The next PATH, or path of a list, in the order of the command line.
bool InputWalk::NextNamed(Named& named) {
  while (nextList_ < lists_.size() && lists_[nextList_].at <= nextNamed_) {
    const ListSource& list = lists_[nextList_];
    std::string path, error;
    bool got;
    if (list.held) {
      got = nextHeld_ < list.held->paths.size();
      if (got)
        path = list.held->paths[nextHeld_++];
      else
        error = list.held->error;
    } else {
      got = list.stream->Next(path, error);
    }
    if (got) {
      named = Look(path);
      return true;
    }
    const std::string& name = list.held ? list.held->name : list.stream->name();
    ++nextList_;
    nextHeld_ = 0;
    if (!error.empty()) {
      named = Named{name, false, error, true};
      return true;
    }
  }
  if (nextNamed_ == named_.size()) return false;
  named = named_[nextNamed_++];
  return true;
}

bool InputWalk::Next(Input& input) {
  for (;;) {
    if (levels_.empty()) {
      Named n;
      if (!NextNamed(n)) return false;
      if (!n.folder) {
        input = {n.path, n.reason, false, n.list, n.standardInput};
        return true;
      }
      if (EnterFolder(n.path, n.path, input)) return true;
      continue;
    }
    Level& top = levels_.back();
    if (top.next == top.entries.size()) {
      levels_.pop_back();
      std::string error;
      if (!tree_.Leave(error)) {
        // The rest of the folder above cannot be reached, nor any above it.
        input = {levels_.back().path, error, true};
        levels_.clear();
        return true;
      }
      continue;
    }
    const FolderEntry entry = top.entries[top.next++];
    std::string path = JoinPath(top.path, entry.name);
    if (!entry.folder) {
      input = {std::move(path), std::string(), false};
      return true;
    }
    if (EnterFolder(entry.name, path, input)) return true;
  }
}

// Returns true when input holds the folder's failure, to be given now.
bool InputWalk::EnterFolder(const std::string& nameOrPath, const std::string& path,
                            Input& input) {
  Level level;
  level.path = path;
  std::string error;
  const auto keepFile = [this](const std::string& name) { return HasExtension(name, extensions_); };
  if (!tree_.Enter(nameOrPath, recursive_, keepFile, level.entries, error)) {
    input = {path, error, true};
    return true;
  }
  std::vector<FolderEntry>& entries = level.entries;
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [](const FolderEntry& e) { return e.folder && e.name[0] == '.'; }),
                entries.end());
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
  levels_.push_back(std::move(level));
  if (error.empty()) return false;
  input = {path, error, true};  // what was listed follows
  return true;
}

}  // namespace avimemo_cli
