/* What both test hosts share: result keeping, the calling-convention probe
   and the reader of the expectations file (the export table is
   host_exports.c's). */
#include "host.h"

#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ---- Results ------------------------------------------------------------- */

static int g_passed, g_failed, g_current_failed;
/* Heading of the current check. host_begin writes it, and host_fail or host_end prints it later,
   so it must stay unchanged between those calls. Longer headings are cut at 511 characters. */
static char g_current[512];
/* NULL outside a route, which leaves the prefix off the headings. The pointer is borrowed from the
   Route passed to host_run, so that string must outlive the run. */
static const char *g_route_label;
static size_t g_route_index;

size_t host_route_index(void) { return g_route_index; }

/* Opens a check: it formats the heading, prints nothing yet and clears the failure mark. Calls go
   host_begin, then host_fail once per problem, then host_end, which counts the check once however
   many problems it had. */
void host_begin(const char *what, ...) {
    va_list ap;
    int n = 0;
    if (g_route_label) n = snprintf(g_current, sizeof g_current, "[%s] ", g_route_label);
    /* A formatting error, or a prefix that fills the buffer, drops the prefix. This keeps n below
       the buffer size, so the subtraction in the vsnprintf call cannot wrap around. */
    if (n < 0 || (size_t)n >= sizeof g_current) n = 0;
    va_start(ap, what);
    vsnprintf(g_current + n, sizeof g_current - (size_t)n, what, ap);
    va_end(ap);
    g_current_failed = 0;
}

/* Prints the FAIL heading on the first problem of a check only; later problems add just an
   indented line beneath it. The failure count is left to host_end. */
void host_fail(const char *fmt, ...) {
    va_list ap;
    if (!g_current_failed) printf("FAIL %s\n", g_current);
    g_current_failed = 1;
    printf("     ");
    va_start(ap, fmt);
    vprintf(fmt, ap);
    va_end(ap);
    printf("\n");
}

/* Closes the check and returns 1 if no host_fail came since host_begin. The "ok" line is printed
   here because success is known only at the end. */
int host_end(void) {
    if (g_current_failed) {
        g_failed++;
        return 0;
    }
    g_passed++;
    printf("ok   %s\n", g_current);
    return 1;
}

void host_summary(int *passed, int *failed) {
    *passed = g_passed;
    *failed = g_failed;
}

/* Compares all n bytes but reports the first eight differences one by one and the rest as a count:
   11 differing bytes give eight lines and "3 more bytes differ". Problems go to the check already
   open. Returns 1 on equality, also when n is 0. */
int host_expect_bytes(const char *what, const void *actual, const void *expected, size_t n) {
    const unsigned char *a = actual, *e = expected;
    size_t i, shown = 0, differing = 0;
    for (i = 0; i < n; i++) {
        if (a[i] == e[i]) continue;
        if (shown < 8) {
            host_fail("%s: byte %u is 0x%02x, expected 0x%02x", what, (unsigned)i, a[i], e[i]);
            shown++;
        }
        differing++;
    }
    if (differing > shown)
        host_fail("%s: %u more bytes differ", what, (unsigned)(differing - shown));
    return differing == 0;
}

/* ---- Helpers of the checks ------------------------------------------------ */

void host_fill(void *p, size_t n, unsigned seed) {
    unsigned char *b = p;
    size_t i;
    /* The high bit is always set, so no filled byte is zero or ASCII, and a changed byte is easy
       to tell from the filling. With seed 0 the bytes start 0x80, 0xa5, 0xca, 0xef, 0x94; as 37 is
       odd, the pattern repeats only after 128 bytes. */
    for (i = 0; i < n; i++) b[i] = (unsigned char)(0x80u | ((seed + 37u * i) & 0x7fu));
}

/* Accepts a decimal number from min to max, both included. On failure it reports through host_fail
   and leaves *out as it was. */
int host_number(const char *field, const char *what, long min, long max, long *out) {
    char *end;
    long value = strtol(field, &end, 10);
    /* end == field means that no digits were found, and a character left at end means trailing
       text, so "12x" is refused rather than read as 12. */
    if (end == field || *end != '\0' || value < min || value > max) {
        host_fail("%s '%s' is no number from %ld to %ld", what, field, min, max);
        return 0;
    }
    *out = value;
    return 1;
}

int host_optional_number(const char *field, const char *what, long min, long max,
                         int *present, long *out) {
    *present = 0;
    *out = 0;
    /* "-" means that the value is absent, which is a success: *present stays 0 and *out stays 0. A
       malformed number returns 0 with *present already 1, so test the return value first. */
    if (strcmp(field, "-") == 0) return 1;
    *present = 1;
    return host_number(field, what, min, max, out);
}

/* Decodes a hex field into a new buffer that the caller must free. "-" succeeds with NULL and a
   count of 0. On failure *bytes is NULL again, so there is nothing to release. */
int host_hex_field(const char *field, const char *what, unsigned char **bytes, size_t *count) {
    /* Two digits make one byte; the extra one keeps the request above zero, so a NULL from malloc
       can only mean that memory ran out. */
    size_t cap = strlen(field) / 2 + 1;
    long n;
    *bytes = NULL;
    *count = 0;
    if (strcmp(field, "-") == 0) return 1;
    *bytes = malloc(cap);
    if (*bytes == NULL) {
        host_fail("out of memory for %s", what);
        return 0;
    }
    n = host_unhex(field, *bytes, cap);
    if (n < 0) {
        host_fail("%s is neither hex nor '-'", what);
        free(*bytes);
        *bytes = NULL;
        return 0;
    }
    *count = (size_t)n;
    return 1;
}

/* ---- Calling convention ---------------------------------------------------- */

#if !defined(_WIN64)
/* int32_t host_stack_imbalance(void *fn, const uint32_t *args, unsigned argCount,
                                int32_t *result), cdecl.  Pushes the arguments
   last to first, calls fn, and measures the stack pointer against its value
   before the pushes.  ebx, esi and edi are preserved by every Windows calling
   convention, so they carry the values across the call. */
__asm__(
    "    .text\n"
    "    .globl _host_stack_imbalance\n"
    "_host_stack_imbalance:\n"
    "    pushl %ebp\n"
    "    movl  %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl  16(%ebp), %ecx\n"
    "    movl  12(%ebp), %esi\n"
    "    movl  %esp, %ebx\n"
    "1:  testl %ecx, %ecx\n"
    "    jz    2f\n"
    "    decl  %ecx\n"
    "    pushl (%esi,%ecx,4)\n"
    "    jmp   1b\n"
    "2:  call  *8(%ebp)\n"
    "    movl  20(%ebp), %edx\n"
    "    movl  %eax, (%edx)\n"
    "    movl  %ebx, %eax\n"
    "    subl  %esp, %eax\n"
    "    leal  -12(%ebp), %esp\n"
    "    popl  %edi\n"
    "    popl  %esi\n"
    "    popl  %ebx\n"
    "    popl  %ebp\n"
    "    ret\n");
#endif

/* ---- Expectations file --------------------------------------------------- */

int host_path(char *out, size_t cap, const char *dir, const char *name) {
    int n = snprintf(out, cap, "%s/%s", dir, name);
    /* snprintf returns the length the full path needed, so a value of cap or more means the path
       was cut, and that counts as failure. */
    return n > 0 && (size_t)n < cap;
}

static int hex_value(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = tolower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/* Returns the number of bytes decoded, or -1 for an odd length, too small a buffer or a character
   that is not hex. A bad digit is found on the way, so out may already hold the bytes before it.
   "1aF0" gives 0x1a, 0xf0 and returns 2. */
long host_unhex(const char *field, unsigned char *out, size_t cap) {
    size_t len = strlen(field), i;
    if (len % 2 != 0 || len / 2 > cap) return -1;
    for (i = 0; i < len / 2; i++) {
        int hi = hex_value((unsigned char)field[2 * i]);
        int lo = hex_value((unsigned char)field[2 * i + 1]);
        if (hi < 0 || lo < 0) return -1;
        out[i] = (unsigned char)(hi * 16 + lo);
    }
    return (long)(len / 2);
}

/* One entry per export that has behaviour checks; the first field of an
   expectations line selects the entry. */
static const LineCheckInfo kLineChecks[] = {
    {"ucmt", 1, check_ucmt_line, check_ucmt_threads},
    {"info", 2, check_info_line, NULL},
    {"root", 3, check_root_line, NULL},
    {"bc", 4, check_bc_line, NULL},
    {"str", 5, check_string_line, NULL},
    {"rootex", 6, check_root_ex_line, NULL},
    {"bcex", 7, check_bc_ex_line, NULL},
};

#define MAX_FIELDS 16

/* Splits each line into fields, finds the check named by the first one and runs it. Returns the
   number of lines run, or -1 when the file cannot be opened or a line cannot be used. A check that
   fails does not stop the loop; it shows only in the global counts. */
long host_run_expectations(const Exports *dll, const char *path) {
    char dir[1024], source[1200];
    static char line[1 << 16];
    char *fields[MAX_FIELDS];
    const char *slash;
    long lineNo = 0, run = 0;
    FILE *f = fopen(path, "rb");
    if (!f) {
        printf("FAIL cannot open %s\n", path);
        return -1;
    }
    /* The directory of the expectations file is handed to the checks as expect.dir; a bare file
       name gives ".". */
    slash = strrchr(path, '/');
    if (!slash) slash = strrchr(path, '\\');
    if (slash) {
        size_t n = (size_t)(slash - path);
        if (n >= sizeof dir) n = sizeof dir - 1;
        memcpy(dir, path, n);
        dir[n] = '\0';
    } else {
        strcpy(dir, ".");
    }

    while (fgets(line, sizeof line, f)) {
        int count = 0;
        char *p = line;
        size_t k;
        ExpectLine expect;
        lineNo++;
        /* Without a newline before the end of the file, fgets filled the buffer and the rest would
           be read as a separate line. A last line that merely lacks its newline passes. */
        if (strchr(line, '\n') == NULL && !feof(f)) {
            printf("FAIL %s:%ld: line too long\n", path, lineNo);
            fclose(f);
            return -1;
        }
        /* Splits in place: white space becomes terminators and fields point into line. The file is
           opened in binary mode, so the '\r' of a CRLF ending goes the same way. The next fgets
           overwrites the fields, so a check that needs one later must copy it. */
        while (*p) {
            while (*p && isspace((unsigned char)*p)) *p++ = '\0';
            if (!*p) break;
            if (count == MAX_FIELDS) {
                printf("FAIL %s:%ld: more than %d fields\n", path, lineNo, MAX_FIELDS);
                fclose(f);
                return -1;
            }
            fields[count++] = p;
            while (*p && !isspace((unsigned char)*p)) p++;
        }
        if (count == 0 || fields[0][0] == '#') continue;

        snprintf(source, sizeof source, "%s:%ld", path, lineNo);
        expect.dir = dir;
        expect.source = source;
        expect.fields = fields;
        expect.fieldCount = count;
        for (k = 0; k < sizeof kLineChecks / sizeof kLineChecks[0]; k++) {
            if (strcmp(kLineChecks[k].keyword, fields[0]) == 0) break;
        }
        /* k reaches the table size only when no keyword matched. An unknown keyword ends the run,
           so a misspelt line cannot silently drop its check. */
        if (k == sizeof kLineChecks / sizeof kLineChecks[0]) {
            printf("FAIL %s: no check is called '%s'\n", source, fields[0]);
            fclose(f);
            return -1;
        }
        kLineChecks[k].check(dll, &expect);
        run++;
    }
    fclose(f);
    return run;
}

/* The buffers are large enough for anything a call may write. */
#if defined(_WIN64)
int host_check_calling_convention(const Exports *dll, const char *missingPath) {
    (void)dll;
    (void)missingPath;
    /* The stack probe exists only in 32-bit builds, so here there is nothing to measure and no
       export counts as wrong. */
    return 0;
}
#else
/* Calls each export once with a path that cannot be opened and looks only at the stack pointer,
   not at the status. Returns the number of exports that failed, 0 when all keep the convention. */
int host_check_calling_convention(const Exports *dll, const char *missingPath) {
    static char text1[4096], text2[4096], buffer[4096];
    static uint32_t entries[65536], offsets[4096];
    static unsigned char info[80];
    static int16_t charCode;
    static uint16_t u16a, u16b, u16c, firstItem = 1, blockLength = 4, stringIndex = 1;
    static uint32_t length = sizeof buffer;
    static char block[4] = {'a', 0, 'b', 0};
    static wchar_t missingWide[1100];
    size_t i;
    int wrong = 0;

    /* Stops one element early to leave room for the terminator. */
    for (i = 0; missingPath[i] != '\0' && i + 1 < sizeof missingWide / sizeof missingWide[0]; i++)
        missingWide[i] = (unsigned char)missingPath[i];
    missingWide[i] = 0;

    for (i = 0; i < kExportCount; i++) {
        const ExportInfo *e = &kExports[i];
        /* slot is the byte offset of this export's pointer within Exports, so one loop reaches
           every function whatever its type. */
        void *fn = *(void *const *)((const char *)dll + e->slot);
        uint32_t args[9];
        int32_t result = -1, imbalance;
        const uint32_t path = e->narrowTwin ? (uint32_t)(uintptr_t)missingWide
                                            : (uint32_t)(uintptr_t)missingPath;
        /* A wide twin takes the arguments of its narrow function. */
        switch (e->narrowTwin ? e->narrowTwin : e->ordinal) {
        /* Each list follows the parameter order of its export. Where two ordinals share a list, it
           is the longer one's: ordinal 3 pushes the first 8 of the 9 values, ordinal 6 all of
           them. args must hold the largest argCount of kExports, now 9. */
        case 1: {
            uint32_t a[] = {path, (uint32_t)(uintptr_t)&charCode, (uint32_t)(uintptr_t)text1};
            memcpy(args, a, sizeof a);
            break;
        }
        case 2: {
            uint32_t a[] = {path, (uint32_t)(uintptr_t)info};
            memcpy(args, a, sizeof a);
            break;
        }
        case 3:
        case 6: {
            uint32_t a[] = {path, (uint32_t)(uintptr_t)&u16a, (uint32_t)(uintptr_t)&charCode,
                            (uint32_t)(uintptr_t)&u16b, (uint32_t)(uintptr_t)text1,
                            (uint32_t)(uintptr_t)&u16c, (uint32_t)(uintptr_t)text2,
                            (uint32_t)(uintptr_t)entries, 65536};
            memcpy(args, a, sizeof a);
            break;
        }
        case 4:
        case 7: {
            uint32_t a[] = {path, (uint32_t)(uintptr_t)&firstItem, (uint32_t)(uintptr_t)&u16a,
                            (uint32_t)(uintptr_t)buffer, (uint32_t)(uintptr_t)&length,
                            (uint32_t)(uintptr_t)offsets, 4096};
            /* Set afresh for each call, as the export receives its address and may have changed
               it. */
            length = sizeof buffer;
            memcpy(args, a, sizeof a);
            break;
        }
        case 5: {
            uint32_t a[] = {(uint32_t)(uintptr_t)block, (uint32_t)(uintptr_t)&blockLength,
                            (uint32_t)(uintptr_t)&stringIndex, (uint32_t)(uintptr_t)buffer,
                            (uint32_t)(uintptr_t)&u16a};
            memcpy(args, a, sizeof a);
            break;
        }
        default:
            /* An export added to kExports without a case here lands in this branch and counts as
               wrong, which makes run_route stop before the expectations. */
            host_begin("calling convention of ordinal %u", e->ordinal);
            host_fail("the host has no arguments for this export");
            host_end();
            wrong++;
            continue;
        }
        host_begin("%s removes its %u bytes of arguments", e->name, 4 * e->argCount);
        /* The result is the stack pointer before the pushes minus the one after the call. With 3
           arguments, a callee that removes them gives 0 and one that leaves them gives 12; other
           values mean that it removed a different number of bytes. */
        imbalance = host_stack_imbalance(fn, args, e->argCount, &result);
        if (imbalance != 0)
            host_fail("the stack pointer is %ld bytes off after the call (%s)", (long)imbalance,
                      imbalance == (int32_t)(4 * e->argCount)
                          ? "the callee left its arguments: not the standard convention"
                          : "the callee takes a different number of arguments");
        if (!host_end()) wrong++;
    }
    return wrong;
}
#endif

/* ---- The run ----------------------------------------------------------- */

/* Runs every expectations file through one route; returns the number of
   lines run, or -1 when the run cannot go on. */
static long run_route(const Exports *dll, int argc, char **argv) {
    char expectPath[1100], missing[1100];
    long lines = 0;
    int i, broken = 0;

    /* A file that cannot be used marks the route as broken, but the loop goes on so that the
       remaining files still report their results. */
    for (i = 0; i < argc; i++) {
        const char *arg = argv[i];
        size_t n = strlen(arg);
        long run;
        /* A directory argument stands for the expect.txt inside it. */
        if (n > 4 && strcmp(arg + n - 4, ".txt") == 0)
            snprintf(expectPath, sizeof expectPath, "%s", arg);
        else if (!host_path(expectPath, sizeof expectPath, arg, "expect.txt")) {
            printf("FAIL path too long: %s\n", arg);
            broken = 1;
            continue;
        }
        /* Done once per route, before the first file's checks, because each route brings its own
           function pointers. */
        if (i == 0) {
            /* No directory of that name exists beside the fixtures, so the
               open fails whatever the file system holds. */
            const char *slash = strrchr(expectPath, '/');
            int dirLen = slash ? (int)(slash - expectPath) : 1;
            snprintf(missing, sizeof missing, "%.*s/no-such-directory/no-such-movie.avi", dirLen,
                     slash ? expectPath : ".");
            /* Calls through a pointer of the wrong convention corrupt the
               host's own stack: nothing after them could be trusted. */
            if (host_check_calling_convention(dll, missing) != 0) {
                printf("FAIL the exports do not keep the standard calling convention;"
                       " no further calls made\n");
                return -1;
            }
        }
        run = host_run_expectations(dll, expectPath);
        if (run < 0)
            broken = 1;
        else
            lines += run;
    }
    /* A run without a single check must not pass as a success. When something is already broken,
       its own message has been printed. */
    if (lines == 0 && !broken) {
        printf("FAIL the expectations files hold no check\n");
        broken = 1;
    }
    return broken ? -1 : lines;
}

/* Returns 0 when everything passed, 1 on any failure and 2 when no argument was given. The first
   broken route ends the loop, and the finish hooks are then skipped as well. */
int host_run(const Route *routes, size_t routeCount, int argc, char **argv) {
    size_t r;
    int broken = 0, passed, failed;

    if (argc < 1) {
        printf("FAIL no expectations file or directory given\n");
        return 2;
    }
    for (r = 0; r < routeCount && !broken; r++) {
        g_route_index = r;
        g_route_label = routes[r].label;
        if (run_route(&routes[r].exports, argc, argv) < 0) broken = 1;
    }
    if (!broken && routeCount > 0) {
        size_t k;
        /* The finish hooks run once, after all routes, with the first route's exports. Index and
           label are set back to match, or their results would carry the last route's name. */
        g_route_index = 0;
        g_route_label = routes[0].label;
        for (k = 0; k < sizeof kLineChecks / sizeof kLineChecks[0]; k++)
            if (kLineChecks[k].finish) kLineChecks[k].finish(&routes[0].exports);
    }
    g_route_label = NULL;
    host_summary(&passed, &failed);
    /* A broken run may have no failed check in the counts, so it adds one; otherwise the exit
       status could be 0. */
    if (broken) failed++;
    printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
