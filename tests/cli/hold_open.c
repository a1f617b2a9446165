/* Test-only, preloaded into the tool (LD_PRELOAD) by tests/cli/test_batch.py:
 * an open of a path that ends in $AVIMEMO_TEST_HOLD waits until the file
 * $AVIMEMO_TEST_RELEASE exists.  A test thus holds the tool's batch at one
 * movie for as long as it needs, whatever the speed of the machine. */
#define _GNU_SOURCE
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void BeforeOpen(const char* path) {
  const char* held = getenv("AVIMEMO_TEST_HOLD");
  const char* release = getenv("AVIMEMO_TEST_RELEASE");
  if (held == NULL || release == NULL || path == NULL) return;
  const size_t n = strlen(path), m = strlen(held);
  if (n < m || strcmp(path + n - m, held) != 0) return;
  while (access(release, F_OK) != 0) usleep(10000);
}

static int AfterOpen(const char* path, int fd) {
  (void)path;
  return fd;
}

#include "open_hooks.h"
