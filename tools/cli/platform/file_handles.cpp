#include "platform/file_handles.h"

#if defined(_WIN32)

namespace avimemo_cli {

// The library opens movies as Win32 handles, which have no per-process limit
// that a batch could reach.
unsigned FileHandlesLeft(unsigned enough) { return enough; }
bool OutOfFileHandles() { return false; }

}  // namespace avimemo_cli

#else

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

namespace avimemo_cli {

unsigned FileHandlesLeft(unsigned enough) {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return enough;
  // Far from the limit the few handles a process starts with do not matter.
  if (limit.rlim_cur >= 2 * static_cast<rlim_t>(enough) + 64) return enough;
  rlim_t open = 0;
  for (rlim_t fd = 0; fd < limit.rlim_cur; ++fd)
    if (fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open;
  const rlim_t left = limit.rlim_cur - open;
  return left < enough ? static_cast<unsigned>(left) : enough;
}

bool OutOfFileHandles() {
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return false;
  }
  return errno == EMFILE || errno == ENFILE;
}

}  // namespace avimemo_cli

#endif
