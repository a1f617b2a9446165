/* Checks of the memo exports: GetAVIZMetaRootFile (ordinal 3) and its Ex
 * form (6), GetAVIZMetaRootFileBC (4) and its Ex form (7), and
 * GetAVIZMetaStringInfo (5).
 *
 * Expectations lines (a value field "-" means that the call must not write
 * that variable; a hex field "-" that it writes no byte of that buffer):
 *   root   FILE     ITEMCOUNT CHARCODE T1LEN T1 T2LEN T2 ENTRIES
 *   rootex FILE CAP ITEMCOUNT CHARCODE T1LEN T1 T2LEN T2 ENTRIES
 *   bc     FILE FIRST CAP        FIELDCOUNT LENGTH OFFSETS BLOCK
 *   bcex   FILE FIRST CAP OFFCAP FIELDCOUNT LENGTH OFFSETS BLOCK
 *   str    BLOCK N K RESULT LENGTH DEST
 * T1, T2, ENTRIES, BLOCK and DEST are the hex of the bytes the call writes
 * from the start of that buffer (entries as two little-endian 16-bit values
 * each); OFFSETS is a comma-separated list of the offsets written, entry 0
 * first.  CAP is the entry capacity of rootex, the buffer capacity of bc and
 * bcex; OFFCAP the offset capacity of bcex.  BLOCK of a str line is the
 * block the host hands over, N the length it passes, K the string number.
 *
 * Every variable and buffer of the host sits between guard bytes, all filled
 * with a pattern: whatever the line does not say is written must keep its
 * pattern byte, the guards included.  Each line runs with two patterns. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

#define GUARD 32
#define TEXT_CAP 2048
/* Entries and offsets a plain call gets room for: more than any fixture
   declares, so a write beyond what the line expects lands in the pattern. */
#define ENTRY_ROOM 256
#define OFFSET_ROOM 256
#define MAX_BUFFER 65536
#define DEST_ROOM 512

/* ---- Guarded host memory ------------------------------------------------- */

/* size bytes of host memory with GUARD pattern bytes on both sides, and what
   all of it must hold after the call. */
typedef struct Slot {
    const char *what;
    size_t size;
    unsigned char *actual;
    unsigned char *expected;
} Slot;

static int slot_init(Slot *s, const char *what, size_t size, unsigned seed) {
    s->what = what;
    s->size = size;
    s->actual = malloc(size + 2 * GUARD);
    s->expected = malloc(size + 2 * GUARD);
    if (!s->actual || !s->expected) {
        free(s->actual);
        free(s->expected);
        s->actual = s->expected = NULL;
        host_fail("out of memory for %s", what);
        return 0;
    }
    host_fill(s->actual, size + 2 * GUARD, seed);
    memcpy(s->expected, s->actual, size + 2 * GUARD);
    return 1;
}

static void *slot_ptr(const Slot *s) { return s->actual + GUARD; }

/* The call must write these bytes from offset at of the slot. */
static void slot_expect(Slot *s, size_t at, const void *bytes, size_t n) {
    if (at + n > s->size) {
        host_fail("%s: the line expects %u bytes at %u, the host has room for %u", s->what,
                  (unsigned)n, (unsigned)at, (unsigned)s->size);
        return;
    }
    if (n) memcpy(s->expected + GUARD + at, bytes, n);
}

static void slot_expect_u16(Slot *s, long value) {
    uint16_t v = (uint16_t)value;
    slot_expect(s, 0, &v, sizeof v);
}

static void slot_expect_u32(Slot *s, size_t index, unsigned long value) {
    uint32_t v = (uint32_t)value;
    slot_expect(s, index * sizeof v, &v, sizeof v);
}

static void slot_check(const Slot *s, unsigned seed) {
    char what[160];
    snprintf(what, sizeof what, "fill %u: %s (offset %d is its byte 0)", seed, s->what, GUARD);
    host_expect_bytes(what, s->actual, s->expected, s->size + 2 * GUARD);
}

static void slot_free(Slot *s) {
    free(s->actual);
    free(s->expected);
    s->actual = s->expected = NULL;
}

static int check_path(const ExpectLine *line, char *path, size_t cap) {
    if (!host_path(path, cap, line->dir, line->fields[1])) {
        host_fail("path too long");
        return 0;
    }
    return 1;
}

static void check_result(unsigned seed, int32_t got, long expected) {
    if (got != (int32_t)expected)
        host_fail("fill %u: returned %ld, expected %ld", seed, (long)got, expected);
}

/* Parses "a,b,c" or "-" into values (at most cap); returns the count, or -1
   after reporting. */
static long parse_list(const char *field, uint32_t *values, size_t cap) {
    long count = 0;
    const char *p = field;
    if (strcmp(field, "-") == 0) return 0;
    for (;;) {
        char *end;
        unsigned long v = strtoul(p, &end, 10);
        if (end == p || (*end != ',' && *end != '\0') || (size_t)count == cap) {
            host_fail("OFFSETS '%s' is no list of at most %u numbers", field, (unsigned)cap);
            return -1;
        }
        values[count++] = (uint32_t)v;
        if (*end == '\0') return count;
        p = end + 1;
    }
}

/* ---- GetAVIZMetaRootFile and GetAVIZMetaRootFileEx ------------------------ */

typedef struct RootCase {
    char path[1024];
    int ex;
    long entryCapacity;
    int hasCount, hasCode, hasT1, hasT2;
    long count, code, t1Length, t2Length;
    unsigned char *t1, *t2, *entries;
    size_t t1Bytes, t2Bytes, entryBytes;
} RootCase;

static int parse_root(const ExpectLine *line, int ex, RootCase *c) {
    int f = ex ? 3 : 2;
    memset(c, 0, sizeof *c);
    c->ex = ex;
    if (line->fieldCount != f + 7) {
        host_fail("expected '%s', got %d fields",
                  ex ? "rootex FILE CAP ITEMCOUNT CHARCODE T1LEN T1 T2LEN T2 ENTRIES"
                     : "root FILE ITEMCOUNT CHARCODE T1LEN T1 T2LEN T2 ENTRIES",
                  line->fieldCount);
        return 0;
    }
    if (!check_path(line, c->path, sizeof c->path)) return 0;
    c->entryCapacity = ENTRY_ROOM;
    if (ex && !host_number(line->fields[2], "CAP", 0, ENTRY_ROOM, &c->entryCapacity)) return 0;
    return host_optional_number(line->fields[f], "ITEMCOUNT", 0, 65535, &c->hasCount,
                                &c->count) &&
           host_optional_number(line->fields[f + 1], "CHARCODE", -32768, 32767, &c->hasCode,
                                &c->code) &&
           host_optional_number(line->fields[f + 2], "T1LEN", 0, 65535, &c->hasT1,
                                &c->t1Length) &&
           host_hex_field(line->fields[f + 3], "T1", &c->t1, &c->t1Bytes) &&
           host_optional_number(line->fields[f + 4], "T2LEN", 0, 65535, &c->hasT2,
                                &c->t2Length) &&
           host_hex_field(line->fields[f + 5], "T2", &c->t2, &c->t2Bytes) &&
           host_hex_field(line->fields[f + 6], "ENTRIES", &c->entries, &c->entryBytes);
}

static void run_root(const Exports *dll, const RootCase *c, unsigned seed) {
    Slot count, code, t1Length, text1, t2Length, text2, entries;
    int32_t got;
    /* The Ex form gets exactly the entries it is told of; anything it writes
       beyond them lands in the guard. */
    size_t entryRoom = (size_t)c->entryCapacity * 4;
    if (!slot_init(&count, "itemCount", 2, seed + 1)) return;
    if (!slot_init(&code, "charCode", 2, seed + 2)) goto free1;
    if (!slot_init(&t1Length, "text1Length", 2, seed + 3)) goto free2;
    if (!slot_init(&text1, "text1", TEXT_CAP, seed + 4)) goto free3;
    if (!slot_init(&t2Length, "text2Length", 2, seed + 5)) goto free4;
    if (!slot_init(&text2, "text2", TEXT_CAP, seed + 6)) goto free5;
    if (!slot_init(&entries, "itemEntries", entryRoom, seed + 7)) goto free6;

    if (c->hasCount) slot_expect_u16(&count, c->count);
    if (c->hasCode) slot_expect_u16(&code, c->code);
    if (c->hasT1) slot_expect_u16(&t1Length, c->t1Length);
    slot_expect(&text1, 0, c->t1, c->t1Bytes);
    if (c->hasT2) slot_expect_u16(&t2Length, c->t2Length);
    slot_expect(&text2, 0, c->t2, c->t2Bytes);
    slot_expect(&entries, 0, c->entries, c->entryBytes);

    if (c->ex)
        got = dll->GetAVIZMetaRootFileEx(c->path, slot_ptr(&count), slot_ptr(&code),
                                         slot_ptr(&t1Length), slot_ptr(&text1),
                                         slot_ptr(&t2Length), slot_ptr(&text2),
                                         slot_ptr(&entries), (uint32_t)c->entryCapacity);
    else
        got = dll->GetAVIZMetaRootFile(c->path, slot_ptr(&count), slot_ptr(&code),
                                       slot_ptr(&t1Length), slot_ptr(&text1),
                                       slot_ptr(&t2Length), slot_ptr(&text2),
                                       slot_ptr(&entries));
    check_result(seed, got, 0);
    slot_check(&count, seed);
    slot_check(&code, seed);
    slot_check(&t1Length, seed);
    slot_check(&text1, seed);
    slot_check(&t2Length, seed);
    slot_check(&text2, seed);
    slot_check(&entries, seed);

    slot_free(&entries);
free6:
    slot_free(&text2);
free5:
    slot_free(&t2Length);
free4:
    slot_free(&text1);
free3:
    slot_free(&t1Length);
free2:
    slot_free(&code);
free1:
    slot_free(&count);
}

static void root_line(const Exports *dll, const ExpectLine *line, int ex) {
    RootCase c;
    host_begin("%s %s(%s)", line->source, ex ? "GetAVIZMetaRootFileEx" : "GetAVIZMetaRootFile",
               line->fieldCount > 1 ? line->fields[1] : "?");
    if (parse_root(line, ex, &c)) {
        run_root(dll, &c, 3);
        run_root(dll, &c, 200);
    }
    free(c.t1);
    free(c.t2);
    free(c.entries);
    host_end();
}

void check_root_line(const Exports *dll, const ExpectLine *line) { root_line(dll, line, 0); }
void check_root_ex_line(const Exports *dll, const ExpectLine *line) { root_line(dll, line, 1); }

/* ---- GetAVIZMetaRootFileBC and GetAVIZMetaRootFileBCEx -------------------- */

typedef struct ChainCase {
    char path[1024];
    int ex;
    long first, capacity, offsetCapacity, fieldCount, length;
    uint32_t offsets[OFFSET_ROOM];
    long offsetCount;
    unsigned char *block;
    size_t blockBytes;
} ChainCase;

static int parse_chain(const ExpectLine *line, int ex, ChainCase *c) {
    int f = ex ? 5 : 4;
    memset(c, 0, sizeof *c);
    c->ex = ex;
    if (line->fieldCount != f + 4) {
        host_fail("expected '%s', got %d fields",
                  ex ? "bcex FILE FIRST CAP OFFCAP FIELDCOUNT LENGTH OFFSETS BLOCK"
                     : "bc FILE FIRST CAP FIELDCOUNT LENGTH OFFSETS BLOCK",
                  line->fieldCount);
        return 0;
    }
    if (!check_path(line, c->path, sizeof c->path)) return 0;
    c->offsetCapacity = OFFSET_ROOM;
    if (!host_number(line->fields[2], "FIRST", 0, 65535, &c->first) ||
        !host_number(line->fields[3], "CAP", 0, MAX_BUFFER, &c->capacity) ||
        (ex && !host_number(line->fields[4], "OFFCAP", 0, OFFSET_ROOM, &c->offsetCapacity)) ||
        !host_number(line->fields[f], "FIELDCOUNT", 0, 65535, &c->fieldCount) ||
        !host_number(line->fields[f + 1], "LENGTH", 0, MAX_BUFFER, &c->length))
        return 0;
    c->offsetCount = parse_list(line->fields[f + 2], c->offsets, OFFSET_ROOM);
    if (c->offsetCount < 0) return 0;
    return host_hex_field(line->fields[f + 3], "BLOCK", &c->block, &c->blockBytes);
}

static void run_chain(const Exports *dll, const ChainCase *c, unsigned seed) {
    Slot first, fieldCount, buffer, length, offsets;
    long i;
    int32_t got;
    uint16_t firstValue = (uint16_t)c->first;
    uint32_t capacity = (uint32_t)c->capacity;
    if (!slot_init(&first, "firstItem", 2, seed + 1)) return;
    if (!slot_init(&fieldCount, "fieldCount", 2, seed + 2)) goto free1;
    if (!slot_init(&buffer, "buffer", (size_t)c->capacity, seed + 3)) goto free2;
    if (!slot_init(&length, "length", 4, seed + 4)) goto free3;
    if (!slot_init(&offsets, "offsets", (size_t)c->offsetCapacity * 4, seed + 5)) goto free4;

    /* firstItem is only read: it must keep the number the host put there. */
    memcpy(slot_ptr(&first), &firstValue, sizeof firstValue);
    slot_expect_u16(&first, c->first);
    memcpy(slot_ptr(&length), &capacity, sizeof capacity);
    slot_expect_u16(&fieldCount, c->fieldCount);
    slot_expect_u32(&length, 0, (unsigned long)c->length);
    slot_expect(&buffer, 0, c->block, c->blockBytes);
    for (i = 0; i < c->offsetCount; i++) slot_expect_u32(&offsets, (size_t)i, c->offsets[i]);

    if (c->ex)
        got = dll->GetAVIZMetaRootFileBCEx(c->path, slot_ptr(&first), slot_ptr(&fieldCount),
                                           slot_ptr(&buffer), slot_ptr(&length),
                                           slot_ptr(&offsets), (uint32_t)c->offsetCapacity);
    else
        got = dll->GetAVIZMetaRootFileBC(c->path, slot_ptr(&first), slot_ptr(&fieldCount),
                                         slot_ptr(&buffer), slot_ptr(&length),
                                         slot_ptr(&offsets));
    check_result(seed, got, 0);
    slot_check(&first, seed);
    slot_check(&fieldCount, seed);
    slot_check(&buffer, seed);
    slot_check(&length, seed);
    slot_check(&offsets, seed);

    slot_free(&offsets);
free4:
    slot_free(&length);
free3:
    slot_free(&buffer);
free2:
    slot_free(&fieldCount);
free1:
    slot_free(&first);
}

static void chain_line(const Exports *dll, const ExpectLine *line, int ex) {
    ChainCase *c = malloc(sizeof *c);
    host_begin("%s %s(%s, first %s, capacity %s%s%s)", line->source,
               ex ? "GetAVIZMetaRootFileBCEx" : "GetAVIZMetaRootFileBC",
               line->fieldCount > 1 ? line->fields[1] : "?",
               line->fieldCount > 2 ? line->fields[2] : "?",
               line->fieldCount > 3 ? line->fields[3] : "?", ex ? ", offsets " : "",
               ex && line->fieldCount > 4 ? line->fields[4] : "");
    if (c == NULL) {
        host_fail("out of memory");
    } else {
        if (parse_chain(line, ex, c)) {
            run_chain(dll, c, 3);
            run_chain(dll, c, 200);
        }
        free(c->block);
        free(c);
    }
    host_end();
}

void check_bc_line(const Exports *dll, const ExpectLine *line) { chain_line(dll, line, 0); }
void check_bc_ex_line(const Exports *dll, const ExpectLine *line) { chain_line(dll, line, 1); }

/* ---- GetAVIZMetaStringInfo ------------------------------------------------ */

void check_string_line(const Exports *dll, const ExpectLine *line) {
    unsigned char *block = NULL, *dest = NULL;
    size_t blockBytes = 0, destBytes = 0;
    long n, k, result, stringLength;
    int hasLength;
    unsigned seed;

    host_begin("%s GetAVIZMetaStringInfo(%s, n %s, k %s)", line->source,
               line->fieldCount > 1 ? line->fields[1] : "?",
               line->fieldCount > 2 ? line->fields[2] : "?",
               line->fieldCount > 3 ? line->fields[3] : "?");
    if (line->fieldCount != 7) {
        host_fail("expected 'str BLOCK N K RESULT LENGTH DEST', got %d fields", line->fieldCount);
        host_end();
        return;
    }
    if (!host_hex_field(line->fields[1], "BLOCK", &block, &blockBytes) ||
        !host_number(line->fields[2], "N", 0, 65535, &n) ||
        !host_number(line->fields[3], "K", 0, 65535, &k) ||
        !host_number(line->fields[4], "RESULT", -2147483647L, 2147483647L, &result) ||
        !host_optional_number(line->fields[5], "LENGTH", 0, 65535, &hasLength, &stringLength) ||
        !host_hex_field(line->fields[6], "DEST", &dest, &destBytes)) {
        free(block);
        free(dest);
        host_end();
        return;
    }

    for (seed = 3; seed <= 200; seed += 197) {
        Slot blockSlot, blockLength, stringIndex, destSlot, lengthSlot;
        uint16_t nValue = (uint16_t)n, kValue = (uint16_t)k;
        int32_t got;
        /* The block is followed by guard bytes, none of them NUL: a reader
           that runs past N finds no end there. */
        if (!slot_init(&blockSlot, "block", blockBytes, seed + 1)) break;
        slot_init(&blockLength, "blockLength", 2, seed + 2);
        slot_init(&stringIndex, "stringIndex", 2, seed + 3);
        slot_init(&destSlot, "dest", DEST_ROOM, seed + 4);
        slot_init(&lengthSlot, "stringLength", 2, seed + 5);
        if (!blockLength.actual || !stringIndex.actual || !destSlot.actual ||
            !lengthSlot.actual) {
            slot_free(&blockSlot);
            slot_free(&blockLength);
            slot_free(&stringIndex);
            slot_free(&destSlot);
            slot_free(&lengthSlot);
            break;
        }
        if (blockBytes) memcpy(slot_ptr(&blockSlot), block, blockBytes);
        slot_expect(&blockSlot, 0, block, blockBytes);
        memcpy(slot_ptr(&blockLength), &nValue, sizeof nValue);
        slot_expect_u16(&blockLength, n);
        memcpy(slot_ptr(&stringIndex), &kValue, sizeof kValue);
        slot_expect_u16(&stringIndex, k);
        slot_expect(&destSlot, 0, dest, destBytes);
        if (hasLength) slot_expect_u16(&lengthSlot, stringLength);

        got = dll->GetAVIZMetaStringInfo(slot_ptr(&blockSlot), slot_ptr(&blockLength),
                                         slot_ptr(&stringIndex), slot_ptr(&destSlot),
                                         slot_ptr(&lengthSlot));
        check_result(seed, got, result);
        slot_check(&blockSlot, seed);
        slot_check(&blockLength, seed);
        slot_check(&stringIndex, seed);
        slot_check(&destSlot, seed);
        slot_check(&lengthSlot, seed);
        slot_free(&blockSlot);
        slot_free(&blockLength);
        slot_free(&stringIndex);
        slot_free(&destSlot);
        slot_free(&lengthSlot);
    }
    free(block);
    free(dest);
    host_end();
}
