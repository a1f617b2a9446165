/* The floor of any tool that reads a folder of movies: for each regular
 * file of one folder (in the order the folder lists them), open, fstat,
 * read its first 64 KiB, read 16 KiB where what follows the "movi" list
 * lies (found from the first read's top-level chunks; past the first read
 * when it is not there), close.  The bytes avimemo reads of such a movie,
 * and no more work than that.
 *
 *   floor_read [-t THREADS] FOLDER      prints the movies read and the bytes
 *
 * The threads take the names in turn from one shared counter.  Nothing is
 * written but the count at the end. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kFirst = 64 * 1024, kLater = 16 * 1024 };

static char **names;
static size_t count;
static int folder;
static atomic_size_t next;
static atomic_ulong movies, bytes;

static uint32_t le32(const unsigned char *p) {
  return p[0] | p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

/* Where what follows the "movi" list lies, from the top-level chunks of the
 * first bytes; the end of those bytes when the list does not start there. */
static uint64_t after_movi(const unsigned char *b, size_t n) {
  size_t at = 12;
  while (at + 12 <= n) {
    const uint64_t size = le32(b + at + 4);
    if (memcmp(b + at, "LIST", 4) == 0 && memcmp(b + at + 8, "movi", 4) == 0)
      return at + 8 + size + (size & 1);
    at += 8 + size + (size & 1);
  }
  return n;
}

static void *work(void *unused) {
  (void)unused;
  unsigned char *first = malloc(kFirst), *later = malloc(kLater);
  unsigned long m = 0, total = 0;
  for (size_t k; (k = atomic_fetch_add(&next, 1)) < count;) {
    const int fd = openat(folder, names[k], O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      const ssize_t n = pread(fd, first, kFirst, 0);
      if (n > 0) {
        const ssize_t l = pread(fd, later, kLater, (off_t)after_movi(first, (size_t)n));
        total += (unsigned long)n + (l > 0 ? (unsigned long)l : 0);
        ++m;
      }
    }
    close(fd);
  }
  free(first);
  free(later);
  atomic_fetch_add(&movies, m);
  atomic_fetch_add(&bytes, total);
  return NULL;
}

int main(int argc, char **argv) {
  int threads = 1, a = 1;
  if (argc == 4 && strcmp(argv[1], "-t") == 0) threads = atoi(argv[2]), a = 3;
  if (a != argc - 1 || threads < 1) {
    fprintf(stderr, "usage: floor_read [-t THREADS] FOLDER\n");
    return 2;
  }
  DIR *dir = opendir(argv[a]);
  if (!dir) {
    perror(argv[a]);
    return 1;
  }
  folder = dirfd(dir);
  size_t room = 1024;
  names = malloc(room * sizeof *names);
  for (struct dirent *e; (e = readdir(dir)) != NULL;) {
    if (e->d_name[0] == '.') continue;
    if (count == room) names = realloc(names, (room *= 2) * sizeof *names);
    names[count++] = strdup(e->d_name);
  }
  pthread_t *t = malloc((size_t)threads * sizeof *t);
  for (int i = 1; i < threads; ++i) pthread_create(&t[i], NULL, work, NULL);
  work(NULL);
  for (int i = 1; i < threads; ++i) pthread_join(t[i], NULL);
  printf("%lu movies, %lu bytes\n", (unsigned long)movies, (unsigned long)bytes);
  closedir(dir);
  return 0;
}
