/* host_files.exe: how avimemo.dll opens movies on Windows.
 *
 *   host_files.exe SAMPLE WORKDIR
 *
 * SAMPLE is a movie with a user comment, shooting information and a memo
 * with a barcode chain; WORKDIR an empty directory for copies of it.
 *  - Wide names: copies under a Japanese name, under a name that the ANSI
 *    code page cannot hold, and under a path longer than MAX_PATH read
 *    through every W export exactly as SAMPLE reads through the narrow ones.
 *  - Sharing: a copy that a second process holds open for writing and
 *    deleting (sharing only reading, as a copying program does) reads as
 *    SAMPLE does.
 *  - Only regular files: a directory, the NUL device and a named pipe open
 *    nothing (status 1), at once.  A library that read from the pipe would
 *    wait for it forever, which the test's time limit catches.
 *  - Identity: the DLL's version resource states the header's version.
 *
 * The program is linked against the import library with the public header. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "avimemo.h"

static int g_passed, g_failed;

static void check(int ok, const char *what) {
    printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (ok)
        g_passed++;
    else
        g_failed++;
}

/* Everything the six path exports write for one movie. */
typedef struct Results {
    int16_t commentCode;
    char comment[AVIMEMO_COMMENT_CAP];
    int32_t infoStatus;
    ShootingInfo info;
    uint16_t itemCount, text1Length, text2Length;
    int16_t rootCode;
    char text1[AVIMEMO_MEMO_TEXT_CAP], text2[AVIMEMO_MEMO_TEXT_CAP];
    MemoItemEntry entries[64], entriesEx[64];
    uint16_t fields, fieldsEx;
    uint32_t length, lengthEx;
    char block[512], blockEx[512];
    uint32_t offsets[64], offsetsEx[64];
} Results;

static void preset(Results *r) {
    memset(r, 0xA5, sizeof *r);
    r->length = sizeof r->block;
    r->lengthEx = sizeof r->blockEx;
}

/* read_narrow and read_wide: the six exports without W, or their twins. */
#define DEFINE_READ(function, PathType, W)                                                  \
    static void function(const PathType *path, Results *r) {                               \
        const uint16_t first = 1;                                                           \
        preset(r);                                                                          \
        GetAVIMemoFile##W(path, &r->commentCode, r->comment);                               \
        r->infoStatus = GetAVIMemoFileInfo##W(path, &r->info);                              \
        GetAVIZMetaRootFile##W(path, &r->itemCount, &r->rootCode, &r->text1Length,          \
                               r->text1, &r->text2Length, r->text2, r->entries);            \
        GetAVIZMetaRootFileEx##W(path, &r->itemCount, &r->rootCode, &r->text1Length,        \
                                 r->text1, &r->text2Length, r->text2, r->entriesEx, 3);     \
        GetAVIZMetaRootFileBC##W(path, &first, &r->fields, r->block, &r->length,            \
                                 r->offsets);                                               \
        GetAVIZMetaRootFileBCEx##W(path, &first, &r->fieldsEx, r->blockEx, &r->lengthEx,    \
                                   r->offsetsEx, 2);                                        \
    }
DEFINE_READ(read_narrow, char, )
DEFINE_READ(read_wide, wchar_t, W)

static const wchar_t *kJapanese = L"\x6771\x4EAC\x306E\x6E2F.avi";
/* Greek and Cyrillic together, and a character beyond 16 bits: no ANSI
   code page holds all of them. */
static const wchar_t *kNoCodePage = L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1 "
                                    L"\x0420\x0443\x0441\x044C \xD83C\xDFA5.avi";

static wchar_t g_work[MAX_PATH];

/* WORKDIR\name, or NULL when it does not fit. */
static wchar_t *join(const wchar_t *name) {
    size_t n = wcslen(g_work) + 1 + wcslen(name) + 1;
    wchar_t *out = malloc(n * sizeof *out);
    if (out) swprintf(out, n, L"%ls\\%ls", g_work, name);
    return out;
}

static void check_same(const Results *expected, const Results *actual, const char *what) {
    char line[300];
    snprintf(line, sizeof line, "%s: the six path exports write what they write for the sample",
             what);
    check(actual->infoStatus == 0 && memcmp(expected, actual, sizeof *actual) == 0, line);
}

static void wide_names(const char *sample, const Results *expected) {
    wchar_t sampleW[MAX_PATH], *path, deep[1200], extended[1300];
    Results r;
    char ansi[MAX_PATH];
    BOOL lost = FALSE;
    int i;

    MultiByteToWideChar(CP_ACP, 0, sample, -1, sampleW, MAX_PATH);

    path = join(kJapanese);
    check(path && CopyFileW(sampleW, path, FALSE), "the sample copied under a Japanese name");
    if (path) {
        read_wide(path, &r);
        check_same(expected, &r, "Japanese name");
    }
    free(path);

    path = join(kNoCodePage);
    check(path && CopyFileW(sampleW, path, FALSE),
          "the sample copied under a name outside the ANSI code page");
    if (path) {
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path, -1, ansi, sizeof ansi, NULL, &lost);
        check(lost, "the ANSI code page cannot hold the name");
        read_wide(path, &r);
        check_same(expected, &r, "name outside the ANSI code page");
        /* The narrow export gets what the code page makes of the name. */
        read_narrow(ansi, &r);
        check(r.infoStatus == AVIMEMO_ST_OPEN_FAILED,
              "the narrow export cannot open that name (status 1)");
    }
    free(path);

    /* \\?\WORKDIR\ then directories until the path is well past MAX_PATH:
       made in the extended form, read in the plain one. */
    swprintf(deep, 1200, L"%ls", g_work);
    for (i = 0; wcslen(deep) < 300; i++) {
        size_t n = wcslen(deep);
        swprintf(deep + n, 1200 - n, L"\\%ls-%02d", L"\x30D5\x30A9\x30EB\x30C0-folder", i);
        swprintf(extended, 1300, L"\\\\?\\%ls", deep);
        if (!CreateDirectoryW(extended, NULL)) break;
    }
    wcscat(deep, L"\\long.avi");
    swprintf(extended, 1300, L"\\\\?\\%ls", deep);
    check(wcslen(deep) > MAX_PATH && CopyFileW(sampleW, extended, FALSE),
          "the sample copied to a path longer than MAX_PATH");
    read_wide(deep, &r);
    check_same(expected, &r, "path longer than MAX_PATH");
    read_wide(extended, &r);
    check_same(expected, &r, "the same path in the \\\\?\\ form");
}

/* The second process: holds the file open for writing and deleting until
   the parent says so. */
static int hold(const wchar_t *path, const wchar_t *ready, const wchar_t *done) {
    HANDLE f = CreateFileW(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, NULL,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    HANDLE readyEvent = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready);
    HANDLE doneEvent = OpenEventW(SYNCHRONIZE, FALSE, done);
    if (f == INVALID_HANDLE_VALUE || !readyEvent || !doneEvent) return 3;
    SetEvent(readyEvent);
    WaitForSingleObject(doneEvent, 60000);
    CloseHandle(f);
    return 0;
}

static void sharing(const char *sample, const Results *expected) {
    wchar_t sampleW[MAX_PATH], exe[MAX_PATH], command[3 * MAX_PATH], ready[64], done[64];
    wchar_t *copy = join(L"being-copied.avi");
    STARTUPINFOW si;
    PROCESS_INFORMATION pi;
    HANDLE readyEvent, doneEvent;
    Results r;
    char copyA[MAX_PATH];
    int held;

    MultiByteToWideChar(CP_ACP, 0, sample, -1, sampleW, MAX_PATH);
    if (!copy || !CopyFileW(sampleW, copy, FALSE)) {
        check(0, "the sample copied for the sharing test");
        free(copy);
        return;
    }
    swprintf(ready, 64, L"avimemo-ready-%lu", GetCurrentProcessId());
    swprintf(done, 64, L"avimemo-done-%lu", GetCurrentProcessId());
    readyEvent = CreateEventW(NULL, TRUE, FALSE, ready);
    doneEvent = CreateEventW(NULL, TRUE, FALSE, done);
    GetModuleFileNameW(NULL, exe, MAX_PATH);
    swprintf(command, 3 * MAX_PATH, L"\"%ls\" --hold \"%ls\" %ls %ls", exe, copy, ready, done);
    memset(&si, 0, sizeof si);
    si.cb = sizeof si;
    held = CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi) &&
           WaitForSingleObject(readyEvent, 60000) == WAIT_OBJECT_0;
    check(held, "a second process holds the copy open for writing and deleting");
    if (held) {
        WideCharToMultiByte(CP_ACP, 0, copy, -1, copyA, sizeof copyA, NULL, NULL);
        read_narrow(copyA, &r);
        check_same(expected, &r, "narrow exports on a file open for writing elsewhere");
        /* The narrow results of the sample are those of its twins too. */
        read_wide(copy, &r);
        check_same(expected, &r, "W exports on a file open for writing elsewhere");
    }
    SetEvent(doneEvent);
    if (held) {
        WaitForSingleObject(pi.hProcess, 60000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(readyEvent);
    CloseHandle(doneEvent);
    free(copy);
}

static void only_regular_files(void) {
    wchar_t pipeName[64];
    char pipeA[64], workA[MAX_PATH];
    HANDLE pipe;
    ShootingInfo info;
    int16_t code = -1;
    char text[AVIMEMO_COMMENT_CAP];

    WideCharToMultiByte(CP_ACP, 0, g_work, -1, workA, sizeof workA, NULL, NULL);
    check(GetAVIMemoFileInfo(workA, &info) == AVIMEMO_ST_OPEN_FAILED &&
              GetAVIMemoFileInfoW(g_work, &info) == AVIMEMO_ST_OPEN_FAILED,
          "a directory opens nothing (status 1)");
    check(GetAVIMemoFileInfo("NUL", &info) == AVIMEMO_ST_OPEN_FAILED &&
              GetAVIMemoFileInfoW(L"\\\\.\\NUL", &info) == AVIMEMO_ST_OPEN_FAILED,
          "the NUL device opens nothing (status 1)");

    swprintf(pipeName, 64, L"\\\\.\\pipe\\avimemo-test-%lu", GetCurrentProcessId());
    WideCharToMultiByte(CP_ACP, 0, pipeName, -1, pipeA, sizeof pipeA, NULL, NULL);
    pipe = CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                            PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, NULL);
    check(pipe != INVALID_HANDLE_VALUE &&
              GetAVIMemoFileInfo(pipeA, &info) == AVIMEMO_ST_OPEN_FAILED &&
              GetAVIMemoFileInfoW(pipeName, &info) == AVIMEMO_ST_OPEN_FAILED,
          "a named pipe that never sends a byte opens nothing (status 1), at once");
    GetAVIMemoFileW(pipeName, &code, text);
    check(code == -1, "GetAVIMemoFileW writes nothing for the pipe");
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
}

static void version_resource(void) {
    wchar_t dll[MAX_PATH];
    DWORD ignored, size;
    void *data;
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    int ok = 0;
    HMODULE module = GetModuleHandleW(L"avimemo.dll");
    if (module && GetModuleFileNameW(module, dll, MAX_PATH) &&
        (size = GetFileVersionInfoSizeW(dll, &ignored)) != 0 && (data = malloc(size)) != NULL) {
        ok = GetFileVersionInfoW(dll, 0, size, data) &&
             VerQueryValueW(data, L"\\", (void **)&fixed, &length) &&
             length >= sizeof *fixed && fixed->dwSignature == 0xFEEF04BD &&
             fixed->dwFileVersionMS == MAKELONG(AVIMEMO_VERSION_MINOR, AVIMEMO_VERSION_MAJOR) &&
             fixed->dwFileVersionLS == MAKELONG(0, AVIMEMO_VERSION_PATCH) &&
             fixed->dwFileType == VFT_DLL;
        free(data);
    }
    check(ok, "the DLL's version resource is " AVIMEMO_VERSION_STRING ", a DLL");
}

int main(int argc, char **argv) {
    wchar_t **wargv;
    int wargc;
    Results expected;

    wargv = CommandLineToArgvW(GetCommandLineW(), &wargc);
    if (wargv && wargc == 5 && wcscmp(wargv[1], L"--hold") == 0)
        return hold(wargv[2], wargv[3], wargv[4]);
    if (argc != 3 || !wargv || wargc != 3) {
        printf("usage: host_files.exe SAMPLE WORKDIR\n");
        return 2;
    }
    if (GetFullPathNameW(wargv[2], MAX_PATH, g_work, NULL) == 0) {
        printf("FAIL no such directory\n");
        return 2;
    }

    read_narrow(argv[1], &expected);
    check(expected.infoStatus == 0 && expected.commentCode != (int16_t)0xA5A5 &&
              expected.fields != 0xA5A5 && expected.fields != 0,
          "the sample has a comment, shooting information and a barcode chain");

    wide_names(argv[1], &expected);
    sharing(argv[1], &expected);
    only_regular_files();
    version_resource();

    printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
