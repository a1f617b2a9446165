// CFile::OpenWide on POSIX: the UTF-16 path becomes the UTF-8 path that the
// system takes, and is opened by the narrow Open.
#if !defined(_WIN32)

#include <cstdlib>

#include "core/file.h"
#include "core/utf16.h"

namespace avimemo {

int CFile::OpenWide(const WideChar* path) {
  if (path == nullptr) return 0;
  char* utf8 = Utf16ToUtf8(path);
  if (utf8 == nullptr) return 0;
  int opened = Open(utf8);
  std::free(utf8);
  return opened;
}

}  // namespace avimemo

#endif  // !_WIN32
