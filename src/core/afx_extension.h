// The host's extension-module registration, for builds where the host's
// application framework is not linked in.  It does only what the library's
// entry asks of it: remember the module on attach, keep the one registration
// entry that the entry makes, and release both on detach, so that a host
// that loads and unloads the library again and again holds nothing of it
// afterwards.
#pragma once

#if defined(_WIN32)

#include <windows.h>

class CDynLinkLibrary;

struct AFX_EXTENSION_MODULE {
  BOOL bInitialized;
  HMODULE hModule;
  HMODULE hResource;
  CDynLinkLibrary* library;  // the entry that links this module in, if any
};

// Records the module; nonzero on success.
BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);

// Releases what AfxInitExtensionModule recorded and deletes the module's
// registration entry.  all = FALSE: this module only.
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL all = FALSE);

// The registration entry of a module: constructing it links the module in;
// AfxTermExtensionModule deletes it.  systemLibrary marks the framework's
// own libraries; this library is none, and nothing here depends on it.
class CDynLinkLibrary {
 public:
  CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemLibrary = FALSE);
  CDynLinkLibrary(const CDynLinkLibrary&) = delete;
  CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;
};

#endif  // _WIN32
