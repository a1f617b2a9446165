// The library's entry on Windows: registration with the host's chain of
// extension libraries on process attach, release on detach.
#if defined(_WIN32)

#include <new>

#include "core/afx_extension.h"

namespace {
AFX_EXTENSION_MODULE g_module = {FALSE, nullptr, nullptr, nullptr};
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      if (!AfxInitExtensionModule(g_module, instance)) return FALSE;
      // The entry links itself in; AfxTermExtensionModule deletes it.
      // Without memory, loading goes on.
      new (std::nothrow) CDynLinkLibrary(g_module, FALSE);
      return TRUE;
    case DLL_PROCESS_DETACH:
      AfxTermExtensionModule(g_module, FALSE);
      return TRUE;
    default:
      return TRUE;
  }
}

#endif  // _WIN32
