/* host_linked.exe: the same checks as host.exe, in a program linked against
 * the import library with the public header, as a host application built
 * against the SDK of the library is.  Proves that the header's declarations
 * and the import library agree with the DLL: the program only starts when
 * the loader resolves every import of avimemo.dll.
 *
 *   host_linked.exe EXPECTATIONS... */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "avimemo.h"
#include "host.h"

int main(int argc, char **argv) {
    Route routes[2];
    Exports exports;
    HMODULE dll = GetModuleHandleA("avimemo.dll");
    size_t i;

    exports.GetAVIMemoFile = (GetAVIMemoFile_fn)GetAVIMemoFile;
    exports.GetAVIMemoFileInfo = (GetAVIMemoFileInfo_fn)(void *)GetAVIMemoFileInfo;
    exports.GetAVIZMetaRootFile = (GetAVIZMetaRootFile_fn)(void *)GetAVIZMetaRootFile;
    exports.GetAVIZMetaRootFileBC = (GetAVIZMetaRootFileBC_fn)GetAVIZMetaRootFileBC;
    exports.GetAVIZMetaStringInfo = (GetAVIZMetaStringInfo_fn)GetAVIZMetaStringInfo;
    exports.GetAVIZMetaRootFileEx = (GetAVIZMetaRootFileEx_fn)(void *)GetAVIZMetaRootFileEx;
    exports.GetAVIZMetaRootFileBCEx = (GetAVIZMetaRootFileBCEx_fn)GetAVIZMetaRootFileBCEx;
    exports.GetAVIMemoFileW = (GetAVIMemoFileW_fn)GetAVIMemoFileW;
    exports.GetAVIMemoFileInfoW = (GetAVIMemoFileInfoW_fn)(void *)GetAVIMemoFileInfoW;
    exports.GetAVIZMetaRootFileW = (GetAVIZMetaRootFileW_fn)(void *)GetAVIZMetaRootFileW;
    exports.GetAVIZMetaRootFileBCW = (GetAVIZMetaRootFileBCW_fn)GetAVIZMetaRootFileBCW;
    exports.GetAVIZMetaRootFileExW = (GetAVIZMetaRootFileExW_fn)(void *)GetAVIZMetaRootFileExW;
    exports.GetAVIZMetaRootFileBCExW = (GetAVIZMetaRootFileBCExW_fn)GetAVIZMetaRootFileBCExW;

    /* Each import must land on the function that the DLL exports under the
       same name: a wrong name in the import library would bind elsewhere or
       not at all. */
    for (i = 0; i < kExportCount; i++) {
        const ExportInfo *e = &kExports[i];
        void *imported, *exported = NULL;
        memcpy(&imported, (const char *)&exports + e->slot, sizeof imported);
        if (dll) exported = (void *)GetProcAddress(dll, e->name);
        host_begin("the import of %s is the DLL's export of that name", e->name);
        if (dll == NULL) host_fail("avimemo.dll is not loaded in the process");
        else if (imported != exported)
            host_fail("import %p, export %p", imported, exported);
        host_end();
    }
    routes[0].label = "import";
    routes[0].exports = exports;
    routes[1].label = "import, wide twins";
    host_wide_route(&exports, &routes[1].exports);
    return host_run(routes, 2, argc - 1, argv + 1);
}
