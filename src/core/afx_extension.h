// The host's extension-module registration, for builds where the host's
// application framework is not linked in.  It does only what the library's
// entry asks of it: remember the module on attach, link it into a chain of
// loaded extension libraries, and forget it on detach.
#pragma once

#if defined(_WIN32)

#include <windows.h>

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
};

// Records the module; nonzero on success.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);

// Releases what AfxInitExtensionModule recorded.  all = FALSE: this module only.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// One entry of the process's chain of extension libraries; constructing it
// links the module in, and it stays linked until the process ends.
class CDynLinkLibrary {
 public:
  CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemLibrary = FALSE);
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

  HMODULE module() const { return module_; }
  CDynLinkLibrary* next() const { return next_; }
  static CDynLinkLibrary* Head();
  static void Unlink(HMODULE module);

 private:
  HMODULE module_;
  BOOL systemLibrary_;
  CDynLinkLibrary* next_;
};

#endif  // _WIN32
