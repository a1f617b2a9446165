/* Checks of GetAVIMemoFile (ordinal 1), the user comment.
 *
 * Expectations line:
 *   ucmt FILE RESULT CHARCODE TEXT
 * CHARCODE is the decimal value the call must store, or "-" when charCode
 * must keep the host's value; TEXT is the hex of the bytes the call must
 * write at the start of the text buffer, or "-" when it must write none.
 * Every other byte of the host's memory around and behind both must keep the
 * value the host put there. */
#include "host.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define TEXT_CAP 256
#define GUARD 32

/* A fill that is nonzero everywhere and differs from byte to byte, so that an
   added NUL, a shifted copy or a write past the cap changes something. */
static void fill(unsigned char *p, size_t n, unsigned seed) {
    size_t i;
    for (i = 0; i < n; i++) p[i] = (unsigned char)(0x80u | ((seed + 37u * i) & 0x7fu));
}

void check_ucmt_line(const Exports *dll, const ExpectLine *line) {
    /* charCode sits in the middle of guard bytes: a wider store shows. */
    union {
        unsigned char bytes[16];
        int16_t words[8];
    } code, codeExpected;
    unsigned char text[GUARD + TEXT_CAP + GUARD], textExpected[sizeof text];
    unsigned char want[TEXT_CAP + 1];
    char path[1024];
    long wantLength = 0;
    int32_t result, wantResult;
    char *end;

    host_begin("%s GetAVIMemoFile(%s)", line->source,
               line->fieldCount > 1 ? line->fields[1] : "?");
    if (line->fieldCount != 5) {
        host_fail("expected 'ucmt FILE RESULT CHARCODE TEXT', got %d fields", line->fieldCount);
        host_end();
        return;
    }
    if (!host_path(path, sizeof path, line->dir, line->fields[1])) {
        host_fail("path too long");
        host_end();
        return;
    }
    wantResult = (int32_t)strtol(line->fields[2], &end, 10);
    if (*end != '\0') host_fail("RESULT '%s' is no number", line->fields[2]);

    fill(code.bytes, sizeof code.bytes, 11);
    memcpy(codeExpected.bytes, code.bytes, sizeof code.bytes);
    if (strcmp(line->fields[3], "-") != 0) {
        long value = strtol(line->fields[3], &end, 10);
        if (*end != '\0') host_fail("CHARCODE '%s' is no number", line->fields[3]);
        codeExpected.words[4] = (int16_t)value;
    }

    fill(text, sizeof text, 5);
    memcpy(textExpected, text, sizeof text);
    if (strcmp(line->fields[4], "-") != 0) {
        wantLength = host_unhex(line->fields[4], want, sizeof want);
        if (wantLength < 0 || wantLength > TEXT_CAP)
            host_fail("TEXT is not hex of at most %d bytes", TEXT_CAP);
        else
            memcpy(textExpected + GUARD, want, (size_t)wantLength);
    }

    result = dll->GetAVIMemoFile(path, &code.words[4], (char *)text + GUARD);

    if (result != wantResult) host_fail("returned %ld, expected %ld", (long)result, (long)wantResult);
    host_expect_bytes("charCode and the bytes around it", code.bytes, codeExpected.bytes,
                      sizeof code.bytes);
    host_expect_bytes("text buffer (offset 32 is text[0])", text, textExpected, sizeof text);
    host_end();
}
