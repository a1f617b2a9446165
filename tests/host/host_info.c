/* Checks of GetAVIMemoFileInfo (ordinal 2), the 80-byte shooting record.
 *
 * Expectations line:
 *   info FILE RESULT RECORD
 * RECORD spells the 80 bytes the record must hold after the call, two
 * characters a byte: a hex pair for a byte the call writes, ".." for one
 * that must keep what the host put there.  RECORD "-" means that the call
 * must not touch the record at all.
 *
 * The host fills the record and the bytes on both sides of it with a
 * pattern, and makes the call twice with two different patterns: a byte the
 * call should leave alone but overwrites with the value the first pattern
 * happens to hold there is caught by the second. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "host.h"

#define RECORD 80
#define GUARD 16

typedef struct InfoArea {
    unsigned char bytes[GUARD + RECORD + GUARD];
} InfoArea;

/* Reads RECORD into value and written (1 where the call writes the byte);
   returns 0 (after reporting) when it is malformed. */
static int parse_record(const char *field, unsigned char *value, unsigned char *written) {
    size_t i;
    memset(written, 0, RECORD);
    memset(value, 0, RECORD);
    if (strcmp(field, "-") == 0) return 1;
    if (strlen(field) != 2 * RECORD) {
        host_fail("RECORD has %u characters, expected %u or '-'", (unsigned)strlen(field),
                  2 * RECORD);
        return 0;
    }
    for (i = 0; i < RECORD; i++) {
        char pair[3] = {field[2 * i], field[2 * i + 1], '\0'};
        if (strcmp(pair, "..") == 0) continue;
        if (host_unhex(pair, &value[i], 1) != 1) {
            host_fail("RECORD byte %u is '%s', neither hex nor '..'", (unsigned)i, pair);
            return 0;
        }
        written[i] = 1;
    }
    return 1;
}

void check_info_line(const Exports *dll, const ExpectLine *line) {
    char path[1024];
    unsigned char value[RECORD], written[RECORD];
    long result;
    unsigned seed;

    host_begin("%s GetAVIMemoFileInfo(%s)", line->source,
               line->fieldCount > 1 ? line->fields[1] : "?");
    if (line->fieldCount != 4) {
        host_fail("expected 'info FILE RESULT RECORD', got %d fields", line->fieldCount);
        host_end();
        return;
    }
    if (!host_path(path, sizeof path, line->dir, line->fields[1])) {
        host_fail("path too long");
        host_end();
        return;
    }
    if (!host_number(line->fields[2], "RESULT", -2147483647L, 2147483647L, &result) ||
        !parse_record(line->fields[3], value, written)) {
        host_end();
        return;
    }

    for (seed = 3; seed <= 200; seed += 197) {
        InfoArea area, expected;
        size_t i;
        int32_t got;
        char what[64];
        host_fill(area.bytes, sizeof area.bytes, seed);
        expected = area;
        for (i = 0; i < RECORD; i++)
            if (written[i]) expected.bytes[GUARD + i] = value[i];

        got = dll->GetAVIMemoFileInfo(path, area.bytes + GUARD);

        if (got != (int32_t)result)
            host_fail("fill %u: returned %ld, expected %ld", seed, (long)got, result);
        snprintf(what, sizeof what, "fill %u: record (offset %d is byte 0)", seed, GUARD);
        host_expect_bytes(what, area.bytes, expected.bytes, sizeof area.bytes);
    }
    host_end();
}
