#if defined(_WIN32)

#include "core/afx_extension.h"

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (hModule == nullptr) return FALSE;
  if (!state.bInitialized) {
    state.hModule = hModule;
    state.hResource = hModule;
    state.library = nullptr;
    state.bInitialized = TRUE;
  }
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL /*all*/) {
  if (!state.bInitialized) return;
  // The entry belongs to the module and goes with it: left behind, it would
  // stay allocated in the host for every load.
  delete state.library;
  state.library = nullptr;
  state.bInitialized = FALSE;
  state.hModule = nullptr;
  state.hResource = nullptr;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL /*systemLibrary*/) {
  state.library = this;
}

#endif  // _WIN32
