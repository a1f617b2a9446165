// The folder walk by handles: each folder is opened relative to the one
// above (openat), and only the folder the walk stands in is kept open, so a
// tree of any depth needs one handle and no path longer than its names.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/folder_tree.h"

namespace avimemo_cli {

namespace {

// "folder cannot be read", "... to its end", with the cause when it is one
// that the user can mend.  A folder that could not be read for want of
// memory is no folder that cannot be read: the walk cannot go on.
std::string FolderReason(int error, bool toItsEnd = false) {
  if (error == ENOMEM) throw std::bad_alloc();
  std::string reason = toItsEnd ? "folder cannot be read to its end" : "folder cannot be read";
  switch (error) {
    case EACCES: return reason + " (permission denied)";
    case EMFILE:
    case ENFILE: return reason + " (too many open files)";
    default: return reason;
  }
}

struct Identity {
  dev_t dev;
  ino_t ino;
};

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

struct FolderTree::Impl {
  DIR* current = nullptr;       // the folder the walk stands in
  std::vector<Identity> above;  // the folders above it, up to the first entered

  ~Impl() {
    if (current != nullptr) closedir(current);
  }
};

FolderTree::FolderTree() : impl_(std::make_unique<Impl>()) {}
FolderTree::~FolderTree() = default;

bool FolderTree::Enter(const std::string& nameOrPath, bool subfolders,
                       const std::function<bool(const std::string&)>& keepFile,
                       std::vector<FolderEntry>& entries, std::string& error) {
  const bool inside = impl_->current != nullptr;
  // Below the top a link is never followed: a subfolder is a real one.
  const int fd = inside ? openat(dirfd(impl_->current), nameOrPath.c_str(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                        : open(nameOrPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = FolderReason(errno);
    return false;
  }
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    error = FolderReason(errno);
    close(fd);
    return false;
  }
  if (inside) {
    struct stat st;
    if (fstat(dirfd(impl_->current), &st) != 0) {
      error = FolderReason(errno);
      closedir(dir);
      return false;
    }
    impl_->above.push_back({st.st_dev, st.st_ino});
    closedir(impl_->current);
  }
  impl_->current = dir;

  for (;;) {
    errno = 0;
    const dirent* e = readdir(dir);
    if (e == nullptr) {
      if (errno != 0) error = FolderReason(errno, true);
      break;
    }
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = e->d_type;
    struct stat st;
    if (type == DT_UNKNOWN) {
      if (fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG
                                          : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
    }
    if (type == DT_DIR) {
      if (subfolders) entries.push_back({name, true});
    } else if ((type == DT_REG || type == DT_LNK) && keepFile(name)) {
      // A link is taken when it leads to a regular file or nowhere.
      if (type == DT_REG || fstatat(fd, e->d_name, &st, 0) != 0 || S_ISREG(st.st_mode))
        entries.push_back({name, false});
    }
  }
  // A folder with no subfolders to enter needs no handle while its files are
  // read: they are opened by their paths.
  if (!inside && !subfolders) {
    closedir(dir);
    impl_->current = nullptr;
  }
  return true;
}

bool FolderTree::Leave(std::string& error) {
  error.clear();
  if (impl_->current == nullptr) return true;
  if (impl_->above.empty()) {
    closedir(impl_->current);
    impl_->current = nullptr;
    return true;
  }
  const int fd = openat(dirfd(impl_->current), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int openError = errno;
  closedir(impl_->current);
  impl_->current = nullptr;
  const Identity want = impl_->above.back();
  impl_->above.pop_back();
  struct stat st;
  DIR* dir = nullptr;
  if (fd >= 0 && fstat(fd, &st) == 0 && st.st_dev == want.dev && st.st_ino == want.ino)
    dir = fdopendir(fd);
  if (dir == nullptr) {
    if (fd >= 0) close(fd);
    impl_->above.clear();
    error = fd < 0 ? FolderReason(openError, true)
                   : std::string("folder cannot be read to its end (it moved)");
    return false;
  }
  impl_->current = dir;
  return true;
}

}  // namespace avimemo_cli
