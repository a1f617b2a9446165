#if defined(_WIN32)

#include "core/afx_extension.h"

namespace {
CDynLinkLibrary* g_chain = nullptr;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  if (hModule == nullptr) return FALSE;
  if (!state.bInitialized) {
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
  }
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL /*all*/) {
  if (!state.bInitialized) return;
  // Unlink this module's entries; their memory goes with the process.
  CDynLinkLibrary::Unlink(state.hModule);
  state.bInitialized = FALSE;
  state.hModule = nullptr;
  state.hResource = nullptr;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL systemLibrary)
    : module_(state.hModule), systemLibrary_(systemLibrary), next_(g_chain) {
  g_chain = this;
}

CDynLinkLibrary* CDynLinkLibrary::Head() { return g_chain; }

void CDynLinkLibrary::Unlink(HMODULE module) {
  CDynLinkLibrary** link = &g_chain;
  while (*link != nullptr) {
    if ((*link)->module_ == module) {
      *link = (*link)->next_;
    } else {
      link = &(*link)->next_;
    }
  }
}

#endif  // _WIN32
