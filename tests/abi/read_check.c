/* read_check.c: avimemo_read's two functions against the tool's own lines.
 * C89, with nothing of the project but avimemo_read.h.
 *
 *   read_check [-m] [-t THREADS] LIST EXPECTED
 *
 * LIST holds paths, one a line, in UTF-8; EXPECTED what `avimemo --jsonl`
 * printed for them, a line each, in the same order.  For every path both
 * AvimemoReadJson and AvimemoReadJsonW (the path in UTF-16) must write the
 * tool's line exactly, and keep to the size protocol: the size needed (the
 * line, its line feed and the NUL) with no buffer, nothing written when the
 * capacity is one byte short, nothing written past the NUL.  Then THREADS
 * threads (default 8) read every path at once, each from its own start.
 * -m (POSIX): first, with no address space left to grow into, a call must
 * return 0 and the next one, with room again, the line.
 * Prints a line per failure and "N passed, M failed". */
#if !defined(_WIN32)
#define _POSIX_C_SOURCE 200112L
#endif

#include "avimemo_read.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ASAN 1
#endif
#endif

static unsigned long g_passed, g_failed;
static char **g_paths;
static char **g_expected; /* each with its line feed */
static size_t *g_lengths; /* of g_expected, the line feed included */
static AvimemoReadWideChar **g_wide;
static size_t g_count;

static void fail(const char *what, size_t i) {
    g_failed++;
    if (g_failed <= 40) printf("FAIL %s: %s\n", g_paths[i], what);
}

/* The whole file, NUL-terminated, in one allocation; *size its bytes. */
static char *slurp(const char *name, size_t *size) {
    FILE *f = fopen(name, "rb");
    long n;
    char *text;
    if (f == NULL || fseek(f, 0, SEEK_END) != 0 || (n = ftell(f)) < 0 ||
        fseek(f, 0, SEEK_SET) != 0) {
        fprintf(stderr, "read_check: cannot read %s\n", name);
        exit(2);
    }
    text = (char *)malloc((size_t)n + 1);
    if (text == NULL || fread(text, 1, (size_t)n, f) != (size_t)n) {
        fprintf(stderr, "read_check: cannot read %s\n", name);
        exit(2);
    }
    fclose(f);
    text[n] = '\0';
    *size = (size_t)n;
    return text;
}

/* The lines of text (each ended by a line feed), each copied with a NUL
 * after it into one new block; keep_feed keeps each line's feed. */
static char **lines(const char *text, size_t size, int keep_feed, size_t *count) {
    size_t n = 0, i, k = 0;
    char **out, *copy, *at;
    for (i = 0; i < size; i++)
        if (text[i] == '\n') n++;
    out = (char **)malloc((n + 1) * sizeof *out);
    copy = at = (char *)malloc(size + n + 1);
    if (out == NULL || copy == NULL) exit(2);
    out[0] = copy;
    for (i = 0; i < size; i++) {
        if (text[i] != '\n') {
            *at++ = text[i];
            continue;
        }
        if (keep_feed) *at++ = '\n';
        *at++ = '\0';
        out[++k] = at;
    }
    *count = n;
    return out;
}

/* UTF-8 to UTF-16, code points above U+FFFF as surrogate pairs. */
static AvimemoReadWideChar *utf16(const char *s) {
    size_t n = strlen(s), i = 0, k = 0;
    AvimemoReadWideChar *out = (AvimemoReadWideChar *)malloc((n + 1) * sizeof *out);
    const unsigned char *u = (const unsigned char *)s;
    if (out == NULL) exit(2);
    while (i < n) {
        unsigned long cp;
        int more;
        if (u[i] < 0x80) {
            cp = u[i];
            more = 0;
        } else if (u[i] < 0xE0) {
            cp = u[i] & 0x1F;
            more = 1;
        } else if (u[i] < 0xF0) {
            cp = u[i] & 0x0F;
            more = 2;
        } else {
            cp = u[i] & 0x07;
            more = 3;
        }
        i++;
        while (more-- > 0 && i < n) cp = (cp << 6) | (u[i++] & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[k++] = (AvimemoReadWideChar)(0xD800 + (cp >> 10));
            out[k++] = (AvimemoReadWideChar)(0xDC00 + (cp & 0x3FF));
        } else {
            out[k++] = (AvimemoReadWideChar)cp;
        }
    }
    out[k] = 0;
    return out;
}

static size_t call(size_t i, int wide, char *buffer, size_t capacity) {
    return wide ? AvimemoReadJsonW(g_wide[i], buffer, capacity)
                : AvimemoReadJson(g_paths[i], buffer, capacity);
}

#define SPARE 0x5A

static int untouched(const char *b, size_t from, size_t to) {
    size_t k;
    for (k = from; k < to; k++)
        if ((unsigned char)b[k] != SPARE) return 0;
    return 1;
}

/* The whole protocol on path i in one form. */
static void check_path(size_t i, int wide) {
    const size_t line = g_lengths[i], needed = line + 1;
    size_t got;
    char *b = (char *)malloc(needed + 16);
    const char *form = wide ? "AvimemoReadJsonW" : "AvimemoReadJson";
    char what[160];
    if (b == NULL) exit(2);

    got = call(i, wide, NULL, 0);
    sprintf(what, "%s with no buffer returned %lu, the tool's line needs %lu", form,
            (unsigned long)got, (unsigned long)needed);
    if (got == needed) g_passed++; else fail(what, i);

    memset(b, SPARE, needed + 16);
    got = call(i, wide, b, needed - 1);
    sprintf(what, "%s one byte short returned %lu or wrote into the buffer", form,
            (unsigned long)got);
    if (got == needed && untouched(b, 0, needed + 16)) g_passed++; else fail(what, i);

    got = call(i, wide, b, needed + 16);
    sprintf(what, "%s did not write the tool's line, its NUL and nothing after", form);
    if (got == needed && memcmp(b, g_expected[i], line) == 0 && b[line] == '\0' &&
        untouched(b, needed, needed + 16)) {
        g_passed++;
    } else {
        fail(what, i);
        if (got > 0 && got <= needed + 16 && g_failed <= 40) {
            b[got - 1] = '\0';
            printf("     wrote    %.300s     expected %.300s", b, g_expected[i]);
        }
    }
    free(b);
}

/* ---- Many threads at once ------------------------------------------------ */

struct worker {
    size_t first;
    unsigned long wrong;
    char *buffer;
    size_t capacity;
};

static void work(struct worker *w) {
    size_t n, i;
    for (n = 0; n < g_count; n++) {
        i = (w->first + n) % g_count;
        if (call(i, (int)(n & 1), w->buffer, w->capacity) != g_lengths[i] + 1 ||
            memcmp(w->buffer, g_expected[i], g_lengths[i] + 1) != 0) {
            w->wrong++;
        }
    }
}

#if defined(_WIN32)
static DWORD WINAPI thread_main(LPVOID w) {
    work((struct worker *)w);
    return 0;
}
#else
static void *thread_main(void *w) {
    work((struct worker *)w);
    return NULL;
}
#endif

static void check_threads(int threads) {
    struct worker *w = (struct worker *)calloc((size_t)threads, sizeof *w);
    size_t longest = 0, i;
    int t, started = 0;
    unsigned long wrong = 0;
#if defined(_WIN32)
    HANDLE *h = (HANDLE *)calloc((size_t)threads, sizeof *h);
#else
    pthread_t *h = (pthread_t *)calloc((size_t)threads, sizeof *h);
#endif
    if (w == NULL || h == NULL) exit(2);
    for (i = 0; i < g_count; i++)
        if (g_lengths[i] > longest) longest = g_lengths[i];
    for (t = 0; t < threads; t++) {
        w[t].first = g_count * (size_t)t / (size_t)threads;
        w[t].capacity = longest + 1;
        w[t].buffer = (char *)malloc(longest + 1);
        if (w[t].buffer == NULL) exit(2);
    }
    for (t = 0; t < threads; t++) {
#if defined(_WIN32)
        h[t] = CreateThread(NULL, 0, thread_main, &w[t], 0, NULL);
        if (h[t] == NULL) break;
#else
        if (pthread_create(&h[t], NULL, thread_main, &w[t]) != 0) break;
#endif
        started++;
    }
    for (t = 0; t < started; t++) {
#if defined(_WIN32)
        WaitForSingleObject(h[t], INFINITE);
        CloseHandle(h[t]);
#else
        pthread_join(h[t], NULL);
#endif
        wrong += w[t].wrong;
    }
    for (t = 0; t < threads; t++) free(w[t].buffer);
    free(w);
    free(h);
    if (started == threads && wrong == 0) {
        g_passed++;
        printf("ok   %d threads at once read %lu paths each, every line the tool's\n", threads,
               (unsigned long)g_count);
    } else {
        g_failed++;
        printf("FAIL %d of %d threads started; %lu lines were not the tool's\n", started,
               threads, wrong);
    }
}

/* ---- No memory ----------------------------------------------------------- */

#if !defined(_WIN32) && !defined(UNDER_ASAN)
/* Before any other call, so that no reader is kept yet and the call's
 * first buffer has to come from the system. */
static void check_no_memory(void) {
    struct rlimit old, tight;
    unsigned long pages = 0;
    size_t got;
    FILE *statm = fopen("/proc/self/statm", "r");
    char *b = (char *)malloc(g_lengths[0] + 1);
    if (statm == NULL || fscanf(statm, "%lu", &pages) != 1 || b == NULL ||
        getrlimit(RLIMIT_AS, &old) != 0) {
        fprintf(stderr, "read_check: cannot measure the address space\n");
        exit(2);
    }
    fclose(statm);
    tight = old;
    tight.rlim_cur = (rlim_t)pages * (rlim_t)sysconf(_SC_PAGESIZE);
    if (setrlimit(RLIMIT_AS, &tight) != 0) exit(2);
    got = AvimemoReadJson(g_paths[0], b, g_lengths[0] + 1);
    setrlimit(RLIMIT_AS, &old);
    if (got == 0) g_passed++; else fail("with no memory to be had the call did not return 0", 0);
    got = AvimemoReadJson(g_paths[0], b, g_lengths[0] + 1);
    if (got == g_lengths[0] + 1 && memcmp(b, g_expected[0], got) == 0) {
        g_passed++;
        printf("ok   with no memory the call returned 0, and the next one the line\n");
    } else {
        fail("after the memory came back, the call did not write the line", 0);
    }
    free(b);
}
#endif

int main(int argc, char **argv) {
    int threads = 8, memory = 0, a = 1;
    size_t list_size, expected_size, n_expected, i;
    char *list, *expected;
    while (a < argc && argv[a][0] == '-') {
        if (strcmp(argv[a], "-m") == 0) {
            memory = 1;
            a++;
        } else if (strcmp(argv[a], "-t") == 0 && a + 1 < argc) {
            threads = atoi(argv[a + 1]);
            a += 2;
        } else {
            break;
        }
    }
    if (argc - a != 2 || threads < 1) {
        fprintf(stderr, "usage: read_check [-m] [-t THREADS] LIST EXPECTED\n");
        return 2;
    }
    /* Nothing is freed before the call without memory: a large block
     * given back would let the allocator keep the next one for itself. */
    list = slurp(argv[a], &list_size);
    expected = slurp(argv[a + 1], &expected_size);
    g_paths = lines(list, list_size, 0, &g_count);
    g_expected = lines(expected, expected_size, 1, &n_expected);
    if (g_count == 0 || n_expected != g_count) {
        fprintf(stderr, "read_check: %lu paths, %lu lines of the tool\n", (unsigned long)g_count,
                (unsigned long)n_expected);
        return 2;
    }
    g_lengths = (size_t *)malloc(g_count * sizeof *g_lengths);
    g_wide = (AvimemoReadWideChar **)malloc(g_count * sizeof *g_wide);
    if (g_lengths == NULL || g_wide == NULL) return 2;
    for (i = 0; i < g_count; i++) {
        g_lengths[i] = strlen(g_expected[i]);
        g_wide[i] = utf16(g_paths[i]);
    }

    if (memory) {
#if !defined(_WIN32) && !defined(UNDER_ASAN)
        check_no_memory();
#else
        printf("skip the call without memory: not in this build\n");
#endif
    }
    for (i = 0; i < g_count; i++) {
        check_path(i, 0);
        check_path(i, 1);
    }
    if (g_failed == 0)
        printf("ok   %lu paths: both functions wrote the tool's line, by the size protocol\n",
               (unsigned long)g_count);
    check_threads(threads);
    for (i = 0; i < g_count; i++) free(g_wide[i]);
    free(g_wide);
    free(g_lengths);
    free(g_paths[0]);
    free(g_paths);
    free(g_expected[0]);
    free(g_expected);
    free(list);
    free(expected);
    printf("%lu passed, %lu failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
