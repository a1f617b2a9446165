/* host.exe: loads avimemo.dll at run time, as a host application that
 * finds the library by name does, resolves every export by name and by
 * ordinal, and runs every check three times: through the pointers found by
 * name, through those found by ordinal, and through the wide twins.
 *
 *   host.exe [--dll PATH] EXPECTATIONS...
 *
 * EXPECTATIONS is an expectations file (*.txt) or a directory holding
 * expect.txt; the movie files it names are looked up beside it.  Exit code 0
 * only when the DLL loaded and every check passed. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "host.h"

/* Names a careless build exports instead of, or beside, the plain ones. */
static void check_no_decorated_names(HMODULE dll) {
    size_t i;
    for (i = 0; i < kExportCount; i++) {
        char decorated[128];
        const char *forms[] = {"%s@%u", "_%s@%u", "_%s"};
        size_t k;
        host_begin("%s is exported under its plain name only", kExports[i].name);
        for (k = 0; k < sizeof forms / sizeof forms[0]; k++) {
            snprintf(decorated, sizeof decorated, forms[k], kExports[i].name,
                     4 * kExports[i].argCount);
            if (GetProcAddress(dll, decorated) != NULL)
                host_fail("GetProcAddress finds '%s' as well", decorated);
        }
        host_end();
    }
}

/* Fills byName and byOrdinal from the DLL; returns 0 when some export
   cannot be had. */
static int resolve(HMODULE dll, Exports *byNameOut, Exports *byOrdinalOut) {
    size_t i;
    int complete = 1;
    for (i = 0; i < kExportCount; i++) {
        const ExportInfo *e = &kExports[i];
        FARPROC byName = GetProcAddress(dll, e->name);
        FARPROC byOrdinal = GetProcAddress(dll, MAKEINTRESOURCEA(e->ordinal));
        host_begin("%s resolves by name and as ordinal %u to one address", e->name, e->ordinal);
        if (byName == NULL) host_fail("not found by name (error %lu)", GetLastError());
        if (byOrdinal == NULL) host_fail("ordinal %u not found (error %lu)", e->ordinal, GetLastError());
        if (byName && byOrdinal && byName != byOrdinal)
            host_fail("by name %p, by ordinal %p", (void *)byName, (void *)byOrdinal);
        if (!host_end()) complete = 0;
        memcpy((char *)byNameOut + e->slot, &byName, sizeof byName);
        memcpy((char *)byOrdinalOut + e->slot, &byOrdinal, sizeof byOrdinal);
    }
    host_begin("no export answers to ordinal %u", (unsigned)kExportCount + 1);
    if (GetProcAddress(dll, MAKEINTRESOURCEA(kExportCount + 1)) != NULL)
        host_fail("ordinal %u resolves", (unsigned)kExportCount + 1);
    host_end();
    return complete;
}

static int stop_early(const char *why) {
    int passed, failed;
    host_summary(&passed, &failed);
    printf("FAIL %s\n", why);
    printf("%d passed, %d failed\n", passed, failed + 1);
    return 1;
}

int main(int argc, char **argv) {
    const char *dllName = "avimemo.dll";
    HMODULE dll;
    Route routes[3];
    int first = 1, code;

    if (argc > 2 && strcmp(argv[1], "--dll") == 0) {
        dllName = argv[2];
        first = 3;
    }
    if (first >= argc) {
        printf("usage: host.exe [--dll PATH] EXPECTATIONS...\n");
        return 2;
    }

    dll = LoadLibraryA(dllName);
    if (dll == NULL) {
        char why[300];
        snprintf(why, sizeof why, "LoadLibraryA(\"%s\") failed with error %lu", dllName,
                 GetLastError());
        return stop_early(why);
    }
    memset(routes, 0, sizeof routes);
    routes[0].label = "by name";
    routes[1].label = "by ordinal";
    if (!resolve(dll, &routes[0].exports, &routes[1].exports))
        return stop_early("not every export resolves; no calls made");
    check_no_decorated_names(dll);
    routes[2].label = "wide twins";
    host_wide_route(&routes[0].exports, &routes[2].exports);

    /* The pointers of both routes are the same today, which resolve()
       checks; each route still makes its own calls, so that a host that
       binds by ordinal is covered whatever the loader does. */
    code = host_run(routes, 3, argc - first, argv + first);

    if (!FreeLibrary(dll)) {
        printf("FAIL FreeLibrary failed with error %lu\n", GetLastError());
        code = 1;
    }
    return code;
}
