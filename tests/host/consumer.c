/* consumer.c: the smallest program a user builds against a release package:
 * the headers from include/, the libraries from lib/ (by CMake's
 * find_package, by pkg-config, by mingw-w64's libavimemo.dll.a and
 * libavimemo_read.dll.a or by lld-link's avimemo.lib and avimemo_read.lib),
 * and a few calls of each library on the sample movie whose results it
 * checks.
 *
 *   consumer MOVIE        on Linux
 *   consumer.exe          on Windows: reads sample.avi beside itself
 *
 * Built for lld-link (with clang's MSVC target) it has no C runtime to lean
 * on: it declares the four KERNEL32 functions it uses itself and starts at
 * consumer_start.  Prints one line per check and "N passed, M failed". */
#include "avimemo.h"
#include "avimemo_read.h"

#if defined(_WIN32)
#define CONSUMER_API __declspec(dllimport)
CONSUMER_API void *__stdcall GetStdHandle(unsigned long which);
CONSUMER_API int __stdcall WriteFile(void *file, const void *data, unsigned long size,
                                     unsigned long *written, void *overlapped);
CONSUMER_API void __stdcall ExitProcess(unsigned int code);
CONSUMER_API unsigned long __stdcall GetModuleFileNameA(void *module, char *name,
                                                        unsigned long size);
#else
#include <stdio.h>
#endif

static unsigned g_passed, g_failed;
static char g_path[1024];
static AvimemoWideChar g_widePath[1024];
static ShootingInfo g_info, g_infoW;
static char g_text[AVIMEMO_COMMENT_CAP], g_block[1024], g_string[256];
static uint32_t g_offsets[64];
static char g_json[4096], g_jsonW[4096];

static int same(const void *a, const void *b, unsigned n) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    unsigned i;
    for (i = 0; i < n; i++)
        if (x[i] != y[i]) return 0;
    return 1;
}

/* Whether text holds part. */
static int contains(const char *text, const char *part) {
    unsigned i, k;
    for (i = 0; text[i] != '\0'; i++) {
        k = 0;
        while (part[k] != '\0' && text[i + k] == part[k]) k++;
        if (part[k] == '\0') return 1;
    }
    return 0;
}

static void say(const char *s) {
#if defined(_WIN32)
    unsigned long written, n = 0;
    while (s[n] != '\0') n++;
    WriteFile(GetStdHandle((unsigned long)-11), s, n, &written, 0);
#else
    fputs(s, stdout);
#endif
}

static void say_number(unsigned n) {
    char digits[12];
    int i = 11;
    digits[i] = '\0';
    do {
        digits[--i] = (char)('0' + n % 10);
        n /= 10;
    } while (n != 0);
    say(digits + i);
}

static void check(int ok, const char *what) {
    say(ok ? "ok   " : "FAIL ");
    say(what);
    say("\n");
    if (ok)
        g_passed++;
    else
        g_failed++;
}

static int run(void) {
    unsigned i;
    int16_t code = -1;
    uint16_t first = 1, fields = 0, blockLength, index = 3, stringLength = 0;
    uint32_t length = sizeof g_block;
    size_t needed;

    for (i = 0; g_path[i] != '\0'; i++) g_widePath[i] = (AvimemoWideChar)(unsigned char)g_path[i];
    g_widePath[i] = 0;

    say("avimemo.h ");
    say(AVIMEMO_VERSION_STRING);
    say("\n");
    check(GetAVIMemoFileInfo(g_path, &g_info) == AVIMEMO_ST_OK && g_info.year == 2011 &&
              same(g_info.artist, "Ada Lindqvist", 13),
          "GetAVIMemoFileInfo reads the date and the artist");
    check(GetAVIMemoFileInfoW(g_widePath, &g_infoW) == AVIMEMO_ST_OK &&
              same(&g_info, &g_infoW, sizeof g_info),
          "GetAVIMemoFileInfoW reads the same record");
    check(GetAVIMemoFile(g_path, &code, g_text) == 0 && code == AVIMEMO_CC_ASCII &&
              same(g_text, "Harbour at dawn", 15),
          "GetAVIMemoFile reads the user comment");
    GetAVIZMetaRootFileBCEx(g_path, &first, &fields, g_block, &length, g_offsets, 64);
    blockLength = (uint16_t)length;
    check(fields == 3 &&
              GetAVIZMetaStringInfo(g_block, &blockLength, &index, g_string, &stringLength) == 0 &&
              stringLength == 5 && same(g_string, "A-113", 5),
          "GetAVIZMetaRootFileBCEx and GetAVIZMetaStringInfo read the barcode chain");
    needed = AvimemoReadJson(g_path, 0, 0);
    check(needed > 2 && needed <= sizeof g_json &&
              AvimemoReadJson(g_path, g_json, needed) == needed && g_json[needed - 2] == '\n' &&
              g_json[needed - 1] == '\0' &&
              contains(g_json, "{\"SourceFile\":\"") &&
              contains(g_json, "\"UserComment\":\"Harbour at dawn\""),
          "AvimemoReadJson writes the movie's JSON line");
    check(AvimemoReadJsonW(g_widePath, g_jsonW, sizeof g_jsonW) == needed &&
              same(g_json, g_jsonW, (unsigned)needed),
          "AvimemoReadJsonW writes the same line");
    say_number(g_passed);
    say(" passed, ");
    say_number(g_failed);
    say(" failed\n");
    return g_failed == 0 && g_passed > 0 ? 0 : 1;
}

#if defined(_WIN32)
/* sample.avi beside the program. */
static void find_sample(void) {
    static const char name[] = "sample.avi";
    unsigned long n = GetModuleFileNameA(0, g_path, sizeof g_path - sizeof name);
    unsigned k;
    while (n > 0 && g_path[n - 1] != '\\' && g_path[n - 1] != '/') n--;
    for (k = 0; k < sizeof name; k++) g_path[n + k] = name[k];
}

#if defined(_MSC_VER)
void consumer_start(void) {
    find_sample();
    ExitProcess((unsigned)run());
}
#else
int main(void) {
    find_sample();
    return run();
}
#endif

#else
int main(int argc, char **argv) {
    unsigned i;
    if (argc != 2) {
        say("usage: consumer MOVIE\n");
        return 2;
    }
    for (i = 0; argv[1][i] != '\0' && i + 1 < sizeof g_path; i++) g_path[i] = argv[1][i];
    g_path[i] = '\0';
    return run();
}
#endif
