/* corpus_dump: calls every export of the library on every file of a corpus
 * and writes everything the calls return and write, in a text form that is
 * the same on every platform.  Built twice from this one source over the
 * public header only: natively against libavimemo.so, and as a Windows
 * program against avimemo.dll's import library.  The two outputs for the
 * same corpus must be equal byte for byte (compare_corpus.sh).
 *
 *   corpus_dump -o OUT PATH...
 *
 * A PATH that is a directory stands for the regular files in it, sorted by
 * name (byte order); any other PATH is used as a file, also when it does
 * not exist.  Each file is named in the output as "[i] base/name", i being
 * the position of its PATH, so that the paths of the two platforms do not
 * show.
 *
 * Every buffer and variable the library writes sits between guard bytes,
 * all filled with a fixed pattern before each call.  Small areas are written
 * out whole in hex; large ones as the runs of bytes that differ from the
 * pattern ("@offset:hex", offsets from the area's first guard byte), or "="
 * when none does.  Both forms say what every byte of the area holds. */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "avimemo.h"

#define GUARD 8
#define WHOLE_LIMIT 128
#define TEXT_CAP AVIMEMO_COMMENT_CAP
#define MEMO_TEXT_CAP AVIMEMO_MEMO_TEXT_CAP
#define BUFFER_CAP 4096
#define SMALL_CAP 12
#define EX_ENTRIES 3
#define EX_OFFSETS 2
#define MAX_FIRST_ITEM 3

static FILE *g_out;

/* ---- Guarded areas ------------------------------------------------------- */

typedef struct Area {
    const char *name;
    size_t size; /* bytes the library may write, between the guards */
    unsigned char *mem;
    unsigned char *pattern; /* what mem holds before each call */
} Area;

static void area_init(Area *a, const char *name, size_t size, unsigned seed) {
    size_t i, total = size + 2 * GUARD;
    a->name = name;
    a->size = size;
    a->mem = malloc(total);
    a->pattern = malloc(total);
    if (a->mem == NULL || a->pattern == NULL) {
        fprintf(stderr, "corpus_dump: out of memory\n");
        exit(2);
    }
    /* Nonzero everywhere and different from byte to byte and from area to
       area: a NUL written, a shifted copy or a copy into the wrong area all
       change something. */
    for (i = 0; i < total; i++)
        a->pattern[i] = (unsigned char)(0x80u | ((seed * 11u + 37u * (unsigned)i) & 0x7fu));
}

static void area_fill(Area *a) { memcpy(a->mem, a->pattern, a->size + 2 * GUARD); }

static void *area_ptr(const Area *a) { return a->mem + GUARD; }

static void print_hex(const unsigned char *p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    size_t i;
    for (i = 0; i < n; i++) {
        fputc(digits[p[i] >> 4], g_out);
        fputc(digits[p[i] & 15], g_out);
    }
}

static void area_print(const Area *a) {
    size_t total = a->size + 2 * GUARD, i = 0;
    int any = 0;
    fprintf(g_out, " %s=", a->name);
    if (total <= WHOLE_LIMIT) {
        print_hex(a->mem, total);
        return;
    }
    while (i < total) {
        size_t start;
        /* Large areas mostly keep their pattern: pass over it in blocks. */
        if (i + 256 <= total && memcmp(a->mem + i, a->pattern + i, 256) == 0) {
            i += 256;
            continue;
        }
        if (a->mem[i] == a->pattern[i]) {
            i++;
            continue;
        }
        start = i;
        while (i < total && a->mem[i] != a->pattern[i]) i++;
        fprintf(g_out, "@%lu:", (unsigned long)start);
        print_hex(a->mem + start, i - start);
        any = 1;
    }
    if (!any) fputc('=', g_out);
}

static void area_free(Area *a) {
    free(a->mem);
    free(a->pattern);
    a->mem = a->pattern = NULL;
}

static uint16_t get_u16(const Area *a) {
    uint16_t v;
    memcpy(&v, area_ptr(a), sizeof v);
    return v;
}

static uint32_t get_u32(const Area *a) {
    uint32_t v;
    memcpy(&v, area_ptr(a), sizeof v);
    return v;
}

static void set_u16(Area *a, uint16_t v) { memcpy(area_ptr(a), &v, sizeof v); }
static void set_u32(Area *a, uint32_t v) { memcpy(area_ptr(a), &v, sizeof v); }

/* ---- The calls ------------------------------------------------------------- */

/* The host's memory of all calls, made once and filled anew before each. */
typedef struct Memory {
    Area charCode, text, info;
    Area itemCount, rootCode, text1Length, text1, text2Length, text2, entries, exEntries;
    Area firstItem, fieldCount, buffer, length, offsets, exOffsets;
    Area blockLength, stringIndex, dest, stringLength;
} Memory;

static void memory_init(Memory *m) {
    unsigned seed = 1;
    area_init(&m->charCode, "charCode", 2, seed++);
    area_init(&m->text, "text", TEXT_CAP, seed++);
    area_init(&m->info, "info", sizeof(ShootingInfo), seed++);
    area_init(&m->itemCount, "itemCount", 2, seed++);
    area_init(&m->rootCode, "charCode", 2, seed++);
    area_init(&m->text1Length, "text1Length", 2, seed++);
    area_init(&m->text1, "text1", MEMO_TEXT_CAP, seed++);
    area_init(&m->text2Length, "text2Length", 2, seed++);
    area_init(&m->text2, "text2", MEMO_TEXT_CAP, seed++);
    area_init(&m->entries, "itemEntries", AVIMEMO_MAX_ITEM_ENTRIES * sizeof(MemoItemEntry),
              seed++);
    area_init(&m->exEntries, "itemEntries", EX_ENTRIES * sizeof(MemoItemEntry), seed++);
    area_init(&m->firstItem, "firstItem", 2, seed++);
    area_init(&m->fieldCount, "fieldCount", 2, seed++);
    area_init(&m->buffer, "buffer", BUFFER_CAP, seed++);
    area_init(&m->length, "length", 4, seed++);
    area_init(&m->offsets, "offsets", AVIMEMO_MAX_FIELD_OFFSETS * sizeof(uint32_t), seed++);
    area_init(&m->exOffsets, "offsets", EX_OFFSETS * sizeof(uint32_t), seed++);
    area_init(&m->blockLength, "blockLength", 2, seed++);
    area_init(&m->stringIndex, "stringIndex", 2, seed++);
    area_init(&m->dest, "dest", BUFFER_CAP, seed++);
    area_init(&m->stringLength, "stringLength", 2, seed++);
}

static void memory_free(Memory *m) {
    Area *all[] = {&m->charCode,  &m->text,        &m->info,      &m->itemCount,
                   &m->rootCode,  &m->text1Length, &m->text1,     &m->text2Length,
                   &m->text2,     &m->entries,     &m->exEntries, &m->firstItem,
                   &m->fieldCount, &m->buffer,     &m->length,    &m->offsets,
                   &m->exOffsets, &m->blockLength, &m->stringIndex, &m->dest,
                   &m->stringLength};
    size_t i;
    for (i = 0; i < sizeof all / sizeof all[0]; i++) area_free(all[i]);
}

static void dump_comment(Memory *m, const char *path) {
    int32_t r;
    area_fill(&m->charCode);
    area_fill(&m->text);
    r = GetAVIMemoFile(path, area_ptr(&m->charCode), area_ptr(&m->text));
    fprintf(g_out, "GetAVIMemoFile r=%ld", (long)r);
    area_print(&m->charCode);
    area_print(&m->text);
    fputc('\n', g_out);
}

static void dump_info(Memory *m, const char *path) {
    int32_t r;
    area_fill(&m->info);
    r = GetAVIMemoFileInfo(path, area_ptr(&m->info));
    fprintf(g_out, "GetAVIMemoFileInfo r=%ld", (long)r);
    area_print(&m->info);
    fputc('\n', g_out);
}

static void dump_root(Memory *m, const char *path, int ex) {
    Area *entries = ex ? &m->exEntries : &m->entries;
    Area *all[] = {&m->itemCount, &m->rootCode, &m->text1Length, &m->text1,
                   &m->text2Length, &m->text2, entries};
    size_t i;
    int32_t r;
    for (i = 0; i < sizeof all / sizeof all[0]; i++) area_fill(all[i]);
    if (ex) {
        r = GetAVIZMetaRootFileEx(path, area_ptr(&m->itemCount), area_ptr(&m->rootCode),
                                  area_ptr(&m->text1Length), area_ptr(&m->text1),
                                  area_ptr(&m->text2Length), area_ptr(&m->text2),
                                  area_ptr(entries), EX_ENTRIES);
        fprintf(g_out, "GetAVIZMetaRootFileEx(entryCapacity %d) r=%ld", EX_ENTRIES, (long)r);
    } else {
        r = GetAVIZMetaRootFile(path, area_ptr(&m->itemCount), area_ptr(&m->rootCode),
                                area_ptr(&m->text1Length), area_ptr(&m->text1),
                                area_ptr(&m->text2Length), area_ptr(&m->text2),
                                area_ptr(entries));
        fprintf(g_out, "GetAVIZMetaRootFile r=%ld", (long)r);
    }
    for (i = 0; i < sizeof all / sizeof all[0]; i++) area_print(all[i]);
    fputc('\n', g_out);
}

/* Leaves the block in m->buffer and its reported length in m->length. */
static void dump_chain(Memory *m, const char *path, uint16_t first, uint32_t capacity, int ex) {
    Area *offsets = ex ? &m->exOffsets : &m->offsets;
    Area *all[] = {&m->firstItem, &m->fieldCount, &m->buffer, &m->length, offsets};
    size_t i;
    int32_t r;
    for (i = 0; i < sizeof all / sizeof all[0]; i++) area_fill(all[i]);
    set_u16(&m->firstItem, first);
    set_u32(&m->length, capacity);
    if (ex) {
        r = GetAVIZMetaRootFileBCEx(path, area_ptr(&m->firstItem), area_ptr(&m->fieldCount),
                                    area_ptr(&m->buffer), area_ptr(&m->length),
                                    area_ptr(offsets), EX_OFFSETS);
        fprintf(g_out, "GetAVIZMetaRootFileBCEx(first %u, capacity %lu, offsetCapacity %d) r=%ld",
                first, (unsigned long)capacity, EX_OFFSETS, (long)r);
    } else {
        r = GetAVIZMetaRootFileBC(path, area_ptr(&m->firstItem), area_ptr(&m->fieldCount),
                                  area_ptr(&m->buffer), area_ptr(&m->length), area_ptr(offsets));
        fprintf(g_out, "GetAVIZMetaRootFileBC(first %u, capacity %lu) r=%ld", first,
                (unsigned long)capacity, (long)r);
    }
    for (i = 0; i < sizeof all / sizeof all[0]; i++) area_print(all[i]);
    fputc('\n', g_out);
}

/* Picks strings out of the block the last chain call left in m->buffer. */
static void dump_strings(Memory *m) {
    uint32_t length = get_u32(&m->length);
    uint16_t n = (uint16_t)(length < BUFFER_CAP ? length : BUFFER_CAP);
    uint16_t fields = get_u16(&m->fieldCount);
    uint16_t ks[7];
    size_t i;
    ks[0] = 0, ks[1] = 1, ks[2] = 2, ks[3] = 3, ks[4] = 4;
    ks[5] = fields, ks[6] = (uint16_t)(fields + 1);
    for (i = 0; i < sizeof ks / sizeof ks[0]; i++) {
        Area *all[] = {&m->blockLength, &m->stringIndex, &m->dest, &m->stringLength};
        size_t j;
        int32_t r;
        for (j = 0; j < sizeof all / sizeof all[0]; j++) area_fill(all[j]);
        set_u16(&m->blockLength, n);
        set_u16(&m->stringIndex, ks[i]);
        r = GetAVIZMetaStringInfo(area_ptr(&m->buffer), area_ptr(&m->blockLength),
                                  area_ptr(&m->stringIndex), area_ptr(&m->dest),
                                  area_ptr(&m->stringLength));
        fprintf(g_out, "GetAVIZMetaStringInfo(n %u, k %u) r=%ld", n, ks[i], (long)r);
        for (j = 0; j < sizeof all / sizeof all[0]; j++) area_print(all[j]);
        fputc('\n', g_out);
    }
}

static void dump_file(Memory *m, const char *path) {
    uint16_t first;
    dump_comment(m, path);
    dump_info(m, path);
    dump_root(m, path, 0);
    dump_root(m, path, 1);
    for (first = 2; first <= MAX_FIRST_ITEM; first++) dump_chain(m, path, first, BUFFER_CAP, 0);
    dump_chain(m, path, 1, BUFFER_CAP, 1);
    dump_chain(m, path, 1, SMALL_CAP, 0);
    /* Last, so that the strings come from the whole chain from item 1. */
    dump_chain(m, path, 1, BUFFER_CAP, 0);
    dump_strings(m);
}

/* ---- The corpus -------------------------------------------------------------- */

static int compare_names(const void *a, const void *b) {
    return strcmp(*(char *const *)a, *(char *const *)b);
}

static const char *base_name(const char *path) {
    const char *slash = strrchr(path, '/'), *back = strrchr(path, '\\');
    if (back && (!slash || back > slash)) slash = back;
    return slash ? slash + 1 : path;
}

static int is_directory(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

static int is_regular(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

/* Returns the number of files dumped, or -1 when the directory cannot be
   read. */
static long dump_directory(Memory *m, int index, const char *dir) {
    DIR *d = opendir(dir);
    struct dirent *e;
    char **names = NULL;
    size_t count = 0, cap = 0, i;
    long dumped = 0;
    char path[4096];
    if (d == NULL) return -1;
    while ((e = readdir(d)) != NULL) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        if (snprintf(path, sizeof path, "%s/%s", dir, e->d_name) >= (int)sizeof path) continue;
        if (!is_regular(path)) continue;
        if (count == cap) {
            cap = cap ? 2 * cap : 64;
            names = realloc(names, cap * sizeof *names);
            if (names == NULL) {
                fprintf(stderr, "corpus_dump: out of memory\n");
                exit(2);
            }
        }
        names[count] = malloc(strlen(e->d_name) + 1);
        if (names[count] == NULL) {
            fprintf(stderr, "corpus_dump: out of memory\n");
            exit(2);
        }
        strcpy(names[count++], e->d_name);
    }
    closedir(d);
    if (count) qsort(names, count, sizeof *names, compare_names);
    for (i = 0; i < count; i++) {
        snprintf(path, sizeof path, "%s/%s", dir, names[i]);
        fprintf(g_out, "file [%d] %s/%s\n", index, base_name(dir), names[i]);
        dump_file(m, path);
        dumped++;
        free(names[i]);
    }
    free(names);
    fprintf(g_out, "directory [%d] %s: %ld files\n", index, base_name(dir), dumped);
    return dumped;
}

int main(int argc, char **argv) {
    Memory m;
    long files = 0;
    int i;
    if (argc < 4 || strcmp(argv[1], "-o") != 0) {
        fprintf(stderr, "usage: corpus_dump -o OUT PATH...\n");
        return 2;
    }
    /* Binary, so that both platforms end lines alike. */
    g_out = fopen(argv[2], "wb");
    if (g_out == NULL) {
        fprintf(stderr, "corpus_dump: cannot write %s\n", argv[2]);
        return 2;
    }
    memory_init(&m);
    for (i = 3; i < argc; i++) {
        if (is_directory(argv[i])) {
            long n = dump_directory(&m, i - 3, argv[i]);
            if (n < 0) {
                fprintf(stderr, "corpus_dump: cannot read the directory %s\n", argv[i]);
                return 2;
            }
            files += n;
        } else {
            fprintf(g_out, "file [%d] %s\n", i - 3, base_name(argv[i]));
            dump_file(&m, argv[i]);
            files++;
        }
    }
    fprintf(g_out, "files %ld\n", files);
    memory_free(&m);
    if (fclose(g_out) != 0) {
        fprintf(stderr, "corpus_dump: writing %s failed\n", argv[2]);
        return 2;
    }
    printf("corpus_dump: %ld files\n", files);
    return 0;
}
