/* Test-only: the C library's open, open64, openat and openat64, wrapped for
 * a library preloaded into the tool (LD_PRELOAD).  The including file
 * defines
 *   static void BeforeOpen(const char* path);        called first
 *   static int AfterOpen(const char* path, int fd);  given the result, returns it
 * and then includes this header once. */
#ifndef AVIMEMO_TESTS_OPEN_HOOKS_H
#define AVIMEMO_TESTS_OPEN_HOOKS_H

#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/types.h>

static mode_t Mode(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

#define HOOKED_OPEN(name)                                           \
  int name(const char* path, int flags, ...) {                      \
    va_list args;                                                   \
    va_start(args, flags);                                          \
    const mode_t mode = Mode(flags, args);                          \
    va_end(args);                                                   \
    BeforeOpen(path);                                               \
    int (*next)(const char*, int, ...) = dlsym(RTLD_NEXT, #name);   \
    return AfterOpen(path, next(path, flags, mode));                \
  }

#define HOOKED_OPENAT(name)                                              \
  int name(int folder, const char* path, int flags, ...) {               \
    va_list args;                                                        \
    va_start(args, flags);                                               \
    const mode_t mode = Mode(flags, args);                               \
    va_end(args);                                                        \
    BeforeOpen(path);                                                    \
    int (*next)(int, const char*, int, ...) = dlsym(RTLD_NEXT, #name);   \
    return AfterOpen(path, next(folder, path, flags, mode));             \
  }

HOOKED_OPEN(open)
HOOKED_OPEN(open64)
HOOKED_OPENAT(openat)
HOOKED_OPENAT(openat64)

#endif
