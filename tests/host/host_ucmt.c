/* Checks of GetAVIMemoFile (ordinal 1), the user comment.
 *
 * Expectations line:
 *   ucmt FILE RESULT CHARCODE TEXT
 * CHARCODE is the decimal value the call must store, or "-" when charCode
 * must keep the host's value; TEXT is the hex of the bytes the call must
 * write at the start of the text buffer, or "-" when it must write none.
 * Every other byte of the host's memory around and behind both must keep the
 * value the host put there.
 *
 * Once every line has run, all cases run again from several threads at once,
 * as a host that reads many movies in parallel does. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

#define TEXT_CAP 256
#define GUARD 32
#define MAX_CASES 256
#define THREADS 8
#define ROUNDS 40

typedef struct UcmtCase {
    char path[1024];
    char name[128];
    int32_t result;
    int storesCode;
    int16_t code;
    long textLength; /* -1: no text byte written */
    unsigned char text[TEXT_CAP];
} UcmtCase;

static UcmtCase g_cases[MAX_CASES];
static int g_caseCount;

/* Host memory for one call: charCode sits in the middle of guard bytes (a
   wider store shows), the text buffer has guard bytes on both sides. */
typedef struct CallArea {
    union {
        unsigned char bytes[16];
        int16_t words[8];
    } code;
    unsigned char text[GUARD + TEXT_CAP + GUARD];
} CallArea;

static void expected_area(const UcmtCase *c, unsigned seed, CallArea *area) {
    host_fill(area->code.bytes, sizeof area->code.bytes, seed + 11);
    host_fill(area->text, sizeof area->text, seed + 5);
    if (c->storesCode) area->code.words[4] = c->code;
    if (c->textLength > 0) memcpy(area->text + GUARD, c->text, (size_t)c->textLength);
}

/* Makes the call; returns 0 when result and memory are as expected.  With
   report set, each difference becomes a failure of the current check. */
static int run_case(const Exports *dll, const UcmtCase *c, unsigned seed, int report) {
    CallArea area, expected;
    int32_t result;
    int same;
    host_fill(area.code.bytes, sizeof area.code.bytes, seed + 11);
    host_fill(area.text, sizeof area.text, seed + 5);
    expected_area(c, seed, &expected);

    result = dll->GetAVIMemoFile(c->path, &area.code.words[4], (char *)area.text + GUARD);

    same = result == c->result && memcmp(&area, &expected, sizeof area) == 0;
    if (!same && report) {
        if (result != c->result)
            host_fail("returned %ld, expected %ld", (long)result, (long)c->result);
        host_expect_bytes("charCode and the bytes around it", area.code.bytes,
                          expected.code.bytes, sizeof area.code.bytes);
        host_expect_bytes("text buffer (offset 32 is text[0])", area.text, expected.text,
                          sizeof area.text);
    }
    return same ? 0 : 1;
}

/* Reads the line into c; returns 0 (after reporting) when it is malformed. */
static int parse_line(const ExpectLine *line, UcmtCase *c) {
    char *end;
    if (line->fieldCount != 5) {
        host_fail("expected 'ucmt FILE RESULT CHARCODE TEXT', got %d fields", line->fieldCount);
        return 0;
    }
    memset(c, 0, sizeof *c);
    snprintf(c->name, sizeof c->name, "%s", line->fields[1]);
    if (!host_path(c->path, sizeof c->path, line->dir, line->fields[1])) {
        host_fail("path too long");
        return 0;
    }
    c->result = (int32_t)strtol(line->fields[2], &end, 10);
    if (*end != '\0') {
        host_fail("RESULT '%s' is no number", line->fields[2]);
        return 0;
    }
    if (strcmp(line->fields[3], "-") != 0) {
        long value = strtol(line->fields[3], &end, 10);
        if (*end != '\0') {
            host_fail("CHARCODE '%s' is no number", line->fields[3]);
            return 0;
        }
        c->storesCode = 1;
        c->code = (int16_t)value;
    }
    c->textLength = -1;
    if (strcmp(line->fields[4], "-") != 0) {
        c->textLength = host_unhex(line->fields[4], c->text, sizeof c->text);
        if (c->textLength < 0) {
            host_fail("TEXT is not hex of at most %d bytes", TEXT_CAP);
            return 0;
        }
    }
    return 1;
}

void check_ucmt_line(const Exports *dll, const ExpectLine *line) {
    UcmtCase c;
    host_begin("%s GetAVIMemoFile(%s)", line->source,
               line->fieldCount > 1 ? line->fields[1] : "?");
    if (parse_line(line, &c)) {
        run_case(dll, &c, 0, 1);
        /* The threads run each case once, through the first route. */
        if (host_route_index() == 0 && g_caseCount < MAX_CASES) g_cases[g_caseCount++] = c;
    }
    host_end();
}

/* ---- Several threads at once -------------------------------------------- */

typedef struct Worker {
    const Exports *dll;
    unsigned index;
    long mismatches;
    int firstBadCase;
} Worker;

static DWORD WINAPI worker_main(LPVOID arg) {
    Worker *w = arg;
    int round, k;
    w->firstBadCase = -1;
    for (round = 0; round < ROUNDS; round++) {
        for (k = 0; k < g_caseCount; k++) {
            /* Each thread walks the cases from its own starting point, with
               its own fill, so neighbouring threads read different files. */
            int i = (k + (int)w->index * 3) % g_caseCount;
            if (run_case(w->dll, &g_cases[i], 100 + w->index, 0) != 0) {
                if (w->firstBadCase < 0) w->firstBadCase = i;
                w->mismatches++;
            }
        }
    }
    return 0;
}

void check_ucmt_threads(const Exports *dll) {
    Worker workers[THREADS];
    HANDLE threads[THREADS];
    unsigned i, started = 0;
    if (g_caseCount == 0) return;
    host_begin("GetAVIMemoFile from %d threads at once, %d rounds of %d cases each", THREADS,
               ROUNDS, g_caseCount);
    for (i = 0; i < THREADS; i++) {
        workers[i].dll = dll;
        workers[i].index = i;
        workers[i].mismatches = 0;
        workers[i].firstBadCase = -1;
        threads[i] = CreateThread(NULL, 0, worker_main, &workers[i], 0, NULL);
        if (threads[i] == NULL) {
            host_fail("CreateThread failed with error %lu", GetLastError());
            break;
        }
        started++;
    }
    if (started > 0) WaitForMultipleObjects(started, threads, TRUE, INFINITE);
    for (i = 0; i < started; i++) {
        CloseHandle(threads[i]);
        if (workers[i].mismatches != 0)
            host_fail("thread %u: %ld of %ld calls differ, first on %s", i,
                      workers[i].mismatches, (long)ROUNDS * g_caseCount,
                      g_cases[workers[i].firstBadCase].name);
    }
    host_end();
}
