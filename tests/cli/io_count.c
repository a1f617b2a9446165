/* Test-only, preloaded into the tool (LD_PRELOAD) by tests/cli/test_io.py:
 * counts the opens of paths that end in $AVIMEMO_TEST_COUNT and the reads
 * made on the descriptors those opens gave, and writes "opens reads" to the
 * file $AVIMEMO_TEST_COUNT_OUT when the process ends.  Every entry point of
 * the C library that opens or reads a file is wrapped, so a read that goes
 * around the tool's file layer is counted too. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#define MAX_FDS 65536

static unsigned char g_counted[MAX_FDS]; /* 1: a descriptor of a counted path */
static unsigned long g_opens, g_reads;

static int Matches(const char* path) {
  const char* tail = getenv("AVIMEMO_TEST_COUNT");
  if (tail == NULL || path == NULL) return 0;
  const size_t n = strlen(path), m = strlen(tail);
  return n >= m && strcmp(path + n - m, tail) == 0;
}

static int AfterOpen(const char* path, int fd) {
  if (!Matches(path)) return fd;
  __atomic_add_fetch(&g_opens, 1, __ATOMIC_RELAXED);
  if (fd >= 0 && fd < MAX_FDS) __atomic_store_n(&g_counted[fd], 1, __ATOMIC_RELAXED);
  return fd;
}

static void Read(int fd) {
  if (fd >= 0 && fd < MAX_FDS && __atomic_load_n(&g_counted[fd], __ATOMIC_RELAXED))
    __atomic_add_fetch(&g_reads, 1, __ATOMIC_RELAXED);
}

static void BeforeOpen(const char* path) { (void)path; }

#include "open_hooks.h"

int close(int fd) {
  if (fd >= 0 && fd < MAX_FDS) __atomic_store_n(&g_counted[fd], 0, __ATOMIC_RELAXED);
  int (*next)(int) = dlsym(RTLD_NEXT, "close");
  return next(fd);
}

ssize_t read(int fd, void* buffer, size_t n) {
  Read(fd);
  ssize_t (*next)(int, void*, size_t) = dlsym(RTLD_NEXT, "read");
  return next(fd, buffer, n);
}

#define COUNT_PREAD(name)                                                 \
  ssize_t name(int fd, void* buffer, size_t n, off_t at) {                \
    Read(fd);                                                             \
    ssize_t (*next)(int, void*, size_t, off_t) = dlsym(RTLD_NEXT, #name); \
    return next(fd, buffer, n, at);                                       \
  }

#define COUNT_PREADV(name)                                                            \
  ssize_t name(int fd, const struct iovec* v, int count, off_t at) {                  \
    Read(fd);                                                                         \
    ssize_t (*next)(int, const struct iovec*, int, off_t) = dlsym(RTLD_NEXT, #name);  \
    return next(fd, v, count, at);                                                    \
  }

COUNT_PREAD(pread)
COUNT_PREAD(pread64)
COUNT_PREADV(preadv)
COUNT_PREADV(preadv64)

ssize_t readv(int fd, const struct iovec* v, int count) {
  Read(fd);
  ssize_t (*next)(int, const struct iovec*, int) = dlsym(RTLD_NEXT, "readv");
  return next(fd, v, count);
}

__attribute__((destructor)) static void Report(void) {
  const char* out = getenv("AVIMEMO_TEST_COUNT_OUT");
  if (out == NULL) return;
  FILE* f = fopen(out, "w");
  if (f == NULL) return;
  fprintf(f, "%lu %lu\n", g_opens, g_reads);
  fclose(f);
}
