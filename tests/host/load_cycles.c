/* load_cycles.exe: loads avimemo.dll, calls every export on a movie, unloads
 * it, and does that again and again, as a host does that loads the library
 * per document or per job.  What the process holds is measured after a few
 * cycles and again at the end; the run fails when any of it grew by more
 * than a small constant, or when the DLL is still mapped after FreeLibrary
 * (a DLL that pins itself would pass the rest without ever unloading).
 *
 *   load_cycles.exe DLL MOVIE CYCLES
 *
 * The calls alternate between the main thread and a worker thread that lives
 * through all cycles, as a host's pool thread does: what the library kept
 * per thread would outlive each unload there.
 *
 * Measured: the lowest free TLS and FLS index (a leaked index raises it),
 * the process's handle count and the lowest free handle value, the bytes in
 * use on every heap of the process and the number of heaps, and the
 * process's committed private memory. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "host.h"

#define WARM_CYCLES 20

typedef struct Figures {
    DWORD tlsIndex;
    DWORD flsIndex;
    DWORD handleCount;
    uintptr_t handleValue;
    SIZE_T heapBusy;
    DWORD heapCount;
    SIZE_T privateCommit;
} Figures;

typedef DWORD(WINAPI *FlsAlloc_fn)(void *callback);
typedef BOOL(WINAPI *FlsFree_fn)(DWORD index);
typedef BOOL(WINAPI *GetProcessHandleCount_fn)(HANDLE process, DWORD *count);

static FlsAlloc_fn g_flsAlloc;
static FlsFree_fn g_flsFree;
static GetProcessHandleCount_fn g_handleCount;

static SIZE_T heap_busy(HANDLE heap) {
    PROCESS_HEAP_ENTRY entry;
    SIZE_T busy = 0;
    memset(&entry, 0, sizeof entry);
    if (!HeapLock(heap)) return 0;
    while (HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    HeapUnlock(heap);
    return busy;
}

static SIZE_T private_commit(void) {
    MEMORY_BASIC_INFORMATION mbi;
    const char *p = NULL;
    SIZE_T total = 0;
    while (VirtualQuery(p, &mbi, sizeof mbi) == sizeof mbi) {
        if (mbi.State == MEM_COMMIT && mbi.Type == MEM_PRIVATE) total += mbi.RegionSize;
        p = (const char *)mbi.BaseAddress + mbi.RegionSize;
        if (p < (const char *)mbi.BaseAddress) break; /* wrapped at the top */
    }
    return total;
}

static void measure(Figures *f) {
    HANDLE heaps[256], probe;
    DWORD n, i;
    memset(f, 0, sizeof *f);
    f->tlsIndex = TlsAlloc();
    if (f->tlsIndex != TLS_OUT_OF_INDEXES) TlsFree(f->tlsIndex);
    if (g_flsAlloc) {
        f->flsIndex = g_flsAlloc(NULL);
        if (f->flsIndex != 0xFFFFFFFFu) g_flsFree(f->flsIndex);
    }
    if (g_handleCount) g_handleCount(GetCurrentProcess(), &f->handleCount);
    probe = CreateEventW(NULL, TRUE, FALSE, NULL);
    f->handleValue = (uintptr_t)probe;
    if (probe) CloseHandle(probe);
    n = GetProcessHeaps(256, heaps);
    f->heapCount = n;
    for (i = 0; i < n && i < 256; i++) f->heapBusy += heap_busy(heaps[i]);
    f->privateCommit = private_commit();
}

/* Every export once, each on the movie (the string one on a block); the
   results are not checked here: the other hosts do that. */
static int call_every_export(HMODULE dll, const char *movie, const wchar_t *wideMovie) {
    static char text1[2048], text2[2048], buffer[4096];
    static uint32_t offsets[1024];
    static unsigned char entries[4 * 65535];
    unsigned char info[80];
    int16_t code = -1;
    uint16_t count = 0, t1 = 0, t2 = 0, first = 1, fields = 0, blockLength = 4, index = 2,
             stringLength = 0;
    uint32_t length;
    size_t i;
    Exports e;
    for (i = 0; i < kExportCount; i++) {
        FARPROC fn = GetProcAddress(dll, kExports[i].name);
        if (fn == NULL) {
            printf("FAIL %s is not exported\n", kExports[i].name);
            return 0;
        }
        memcpy((char *)&e + kExports[i].slot, &fn, sizeof fn);
    }
    e.GetAVIMemoFile(movie, &code, text1);
    e.GetAVIMemoFileInfo(movie, info);
    e.GetAVIZMetaRootFile(movie, &count, &code, &t1, text1, &t2, text2, entries);
    length = sizeof buffer;
    e.GetAVIZMetaRootFileBC(movie, &first, &fields, buffer, &length, offsets);
    e.GetAVIZMetaStringInfo("ab\0c", &blockLength, &index, text1, &stringLength);
    e.GetAVIZMetaRootFileEx(movie, &count, &code, &t1, text1, &t2, text2, entries, 65535);
    length = sizeof buffer;
    e.GetAVIZMetaRootFileBCEx(movie, &first, &fields, buffer, &length, offsets, 1024);
    e.GetAVIMemoFileW(wideMovie, &code, text1);
    e.GetAVIMemoFileInfoW(wideMovie, info);
    e.GetAVIZMetaRootFileW(wideMovie, &count, &code, &t1, text1, &t2, text2, entries);
    length = sizeof buffer;
    e.GetAVIZMetaRootFileBCW(wideMovie, &first, &fields, buffer, &length, offsets);
    e.GetAVIZMetaRootFileExW(wideMovie, &count, &code, &t1, text1, &t2, text2, entries, 65535);
    length = sizeof buffer;
    e.GetAVIZMetaRootFileBCExW(wideMovie, &first, &fields, buffer, &length, offsets, 1024);
    /* One read that is known to succeed on the sample movie, so that a DLL
       whose calls all fail at once (and so allocate nothing) is noticed. */
    if (e.GetAVIMemoFileInfoW(wideMovie, info) != 0) {
        printf("FAIL GetAVIMemoFileInfoW cannot read the movie\n");
        return 0;
    }
    return 1;
}

/* The worker: calls every export of the DLL it is handed, once per signal. */
typedef struct Worker {
    HANDLE go, done, thread;
    HMODULE dll;
    const char *movie;
    const wchar_t *wideMovie;
    int ok;
} Worker;

static DWORD WINAPI worker_main(void *p) {
    Worker *w = p;
    for (;;) {
        WaitForSingleObject(w->go, INFINITE);
        if (w->dll == NULL) return 0;
        w->ok = call_every_export(w->dll, w->movie, w->wideMovie);
        SetEvent(w->done);
    }
}

static int call_on_worker(Worker *w, HMODULE dll) {
    w->dll = dll;
    SetEvent(w->go);
    WaitForSingleObject(w->done, INFINITE);
    return w->ok;
}

static int g_failed;

static void limit(const char *what, double before, double after, double allowed,
                  const char *unit) {
    double growth = after - before;
    int ok = growth <= allowed;
    printf("%s %-34s %12.0f -> %12.0f %s (growth %.0f, allowed %.0f)\n", ok ? "ok  " : "FAIL",
           what, before, after, unit, growth, allowed);
    if (!ok) g_failed++;
}

int main(int argc, char **argv) {
    wchar_t dllPath[MAX_PATH], wideMovie[MAX_PATH];
    const wchar_t *dllName;
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    Figures warm, end;
    Worker worker;
    long cycles, c;
    char *stop;

    if (argc != 4) {
        printf("usage: load_cycles.exe DLL MOVIE CYCLES\n");
        return 2;
    }
    cycles = strtol(argv[3], &stop, 10);
    if (*stop != '\0' || cycles <= WARM_CYCLES) {
        printf("FAIL CYCLES must be a number above %d\n", WARM_CYCLES);
        return 2;
    }
    if (!MultiByteToWideChar(CP_ACP, 0, argv[1], -1, dllPath, MAX_PATH) ||
        !MultiByteToWideChar(CP_ACP, 0, argv[2], -1, wideMovie, MAX_PATH)) {
        printf("FAIL path too long\n");
        return 2;
    }
    dllName = wcsrchr(dllPath, L'\\') ? wcsrchr(dllPath, L'\\') + 1 : dllPath;
    if (wcsrchr(dllName, L'/')) dllName = wcsrchr(dllName, L'/') + 1;
    g_flsAlloc = (FlsAlloc_fn)(void *)GetProcAddress(kernel, "FlsAlloc");
    g_flsFree = (FlsFree_fn)(void *)GetProcAddress(kernel, "FlsFree");
    g_handleCount = (GetProcessHandleCount_fn)(void *)GetProcAddress(kernel,
                                                                     "GetProcessHandleCount");

    memset(&worker, 0, sizeof worker);
    worker.go = CreateEventW(NULL, FALSE, FALSE, NULL);
    worker.done = CreateEventW(NULL, FALSE, FALSE, NULL);
    worker.movie = argv[2];
    worker.wideMovie = wideMovie;
    worker.thread = CreateThread(NULL, 0, worker_main, &worker, 0, NULL);
    if (!worker.go || !worker.done || !worker.thread) {
        printf("FAIL cannot start the worker thread\n0 passed, 1 failed\n");
        return 1;
    }

    for (c = 0; c < cycles; c++) {
        HMODULE dll;
        if (c == WARM_CYCLES) measure(&warm);
        dll = LoadLibraryW(dllPath);
        if (dll == NULL) {
            printf("FAIL cycle %ld: LoadLibraryW failed with error %lu\n", c + 1, GetLastError());
            printf("0 passed, 1 failed\n");
            return 1;
        }
        if (!(c % 2 ? call_on_worker(&worker, dll) : call_every_export(dll, argv[2], wideMovie))) {
            printf("0 passed, 1 failed\n");
            return 1;
        }
        if (!FreeLibrary(dll)) {
            printf("FAIL cycle %ld: FreeLibrary failed with error %lu\n", c + 1, GetLastError());
            printf("0 passed, 1 failed\n");
            return 1;
        }
        if (GetModuleHandleW(dllName) != NULL) {
            printf("FAIL cycle %ld: the DLL is still loaded after FreeLibrary\n", c + 1);
            printf("0 passed, 1 failed\n");
            return 1;
        }
    }
    measure(&end);
    worker.dll = NULL;
    SetEvent(worker.go);
    WaitForSingleObject(worker.thread, INFINITE);

    printf("%ld cycles of LoadLibraryW, 13 exports (on the main thread and on a worker in "
           "turn), FreeLibrary; figures after cycle %d and after the last:\n",
           cycles, WARM_CYCLES);
    /* A leak of one per cycle would show as thousands; the allowances only
       absorb what the process does for itself (Wine's loader, the C
       runtime's stdio) now and then. */
    limit("lowest free TLS index", warm.tlsIndex, end.tlsIndex, 0, "");
    if (g_flsAlloc) limit("lowest free FLS index", warm.flsIndex, end.flsIndex, 0, "");
    /* Wine counts no handles here (the call gives 0); Windows does. */
    if (g_handleCount && warm.handleCount > 0)
        limit("open handles", warm.handleCount, end.handleCount, 4, "");
    limit("lowest free handle value", (double)warm.handleValue, (double)end.handleValue, 16, "");
    limit("heaps", warm.heapCount, end.heapCount, 0, "");
    limit("bytes in use on the heaps", (double)warm.heapBusy, (double)end.heapBusy, 65536,
          "bytes");
    limit("committed private memory", (double)warm.privateCommit, (double)end.privateCommit,
          1048576, "bytes");
    printf("%d passed, %d failed\n", g_failed ? 0 : 1, g_failed ? 1 : 0);
    return g_failed ? 1 : 0;
}
