/* Test-only, preloaded into the tool (LD_PRELOAD) by tests/cli/test_batch.py:
 * an open of a path that ends in $AVIMEMO_TEST_HOLD waits until the file
 * $AVIMEMO_TEST_RELEASE exists.  A test thus holds the tool's batch at one
 * movie for as long as it needs, whatever the speed of the machine. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static void Hold(const char* path) {
  const char* held = getenv("AVIMEMO_TEST_HOLD");
  const char* release = getenv("AVIMEMO_TEST_RELEASE");
  if (held == NULL || release == NULL || path == NULL) return;
  const size_t n = strlen(path), m = strlen(held);
  if (n < m || strcmp(path + n - m, held) != 0) return;
  while (access(release, F_OK) != 0) usleep(10000);
}

static mode_t Mode(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

#define HOLD_OPEN(name)                                              \
  int name(const char* path, int flags, ...) {                       \
    va_list args;                                                    \
    va_start(args, flags);                                           \
    const mode_t mode = Mode(flags, args);                           \
    va_end(args);                                                    \
    Hold(path);                                                      \
    int (*next)(const char*, int, ...) = dlsym(RTLD_NEXT, #name);    \
    return next(path, flags, mode);                                  \
  }

#define HOLD_OPENAT(name)                                                \
  int name(int folder, const char* path, int flags, ...) {               \
    va_list args;                                                        \
    va_start(args, flags);                                               \
    const mode_t mode = Mode(flags, args);                               \
    va_end(args);                                                        \
    Hold(path);                                                          \
    int (*next)(int, const char*, int, ...) = dlsym(RTLD_NEXT, #name);   \
    return next(folder, path, flags, mode);                              \
  }

HOLD_OPEN(open)
HOLD_OPEN(open64)
HOLD_OPENAT(openat)
HOLD_OPENAT(openat64)
