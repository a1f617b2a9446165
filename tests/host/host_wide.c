/* The "wide twins" route: each narrow entry converts the host's path from
 * the ANSI code page to UTF-16 and calls the W export, so that every check
 * written for a narrow export holds for its twin as well. */
#include <windows.h>

#include <string.h>

#include "host.h"

static Exports g_dll;

/* Paths of the expectations files are short; a longer one is cut, which
   makes the call open nothing and the check fail. */
static const wchar_t *widen(const char *path, wchar_t *out, int cap) {
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, out, cap) == 0) out[0] = 0;
    return out;
}

#define WIDE(path) wchar_t wide[2048]; widen(path, wide, 2048)

static int32_t HOST_CALL ucmt_w(const char *path, int16_t *charCode, char *text) {
    WIDE(path);
    return g_dll.GetAVIMemoFileW(wide, charCode, text);
}

static int32_t HOST_CALL info_w(const char *path, void *info) {
    WIDE(path);
    return g_dll.GetAVIMemoFileInfoW(wide, info);
}

static int32_t HOST_CALL root_w(const char *path, uint16_t *itemCount, int16_t *charCode,
                                uint16_t *text1Length, char *text1, uint16_t *text2Length,
                                char *text2, void *itemEntries) {
    WIDE(path);
    return g_dll.GetAVIZMetaRootFileW(wide, itemCount, charCode, text1Length, text1, text2Length,
                                      text2, itemEntries);
}

static int32_t HOST_CALL bc_w(const char *path, const uint16_t *firstItem, uint16_t *fieldCount,
                              char *buffer, uint32_t *length, uint32_t *offsets) {
    WIDE(path);
    return g_dll.GetAVIZMetaRootFileBCW(wide, firstItem, fieldCount, buffer, length, offsets);
}

static int32_t HOST_CALL root_ex_w(const char *path, uint16_t *itemCount, int16_t *charCode,
                                   uint16_t *text1Length, char *text1, uint16_t *text2Length,
                                   char *text2, void *itemEntries, uint32_t entryCapacity) {
    WIDE(path);
    return g_dll.GetAVIZMetaRootFileExW(wide, itemCount, charCode, text1Length, text1,
                                        text2Length, text2, itemEntries, entryCapacity);
}

static int32_t HOST_CALL bc_ex_w(const char *path, const uint16_t *firstItem,
                                 uint16_t *fieldCount, char *buffer, uint32_t *length,
                                 uint32_t *offsets, uint32_t offsetCapacity) {
    WIDE(path);
    return g_dll.GetAVIZMetaRootFileBCExW(wide, firstItem, fieldCount, buffer, length, offsets,
                                          offsetCapacity);
}

void host_wide_route(const Exports *dll, Exports *out) {
    g_dll = *dll;
    *out = *dll;
    out->GetAVIMemoFile = ucmt_w;
    out->GetAVIMemoFileInfo = info_w;
    out->GetAVIZMetaRootFile = root_w;
    out->GetAVIZMetaRootFileBC = bc_w;
    out->GetAVIZMetaRootFileEx = root_ex_w;
    out->GetAVIZMetaRootFileBCEx = bc_ex_w;
}
