// The entry point of avimemo.dll, around the C runtime's own: what the
// statically linked C++ runtime makes once per load and never gives back is
// given back here, after the runtime has run its own detach, so that a host
// can load and unload the library for as long as it runs.
//
// Measured per load and unload before this existed: the emergency pool for
// exceptions (about 19 KB of heap, allocated when the runtime starts) and one
// semaphore handle for the lock of the unwinder's frame table (32-bit only;
// the 64-bit unwinder keeps no table).  Emulated thread-local storage, which
// the C++ runtime uses the first time an exception is thrown, takes a TLS
// index and a semaphore for its lock, and is caught the same way.
//
// The DLL is linked with this file's entry (-e) and with --wrap for the
// imports of CreateSemaphoreW and TlsAlloc, so that every semaphore and TLS
// index the image makes goes through the trackers below
// (cmake/WindowsDll.cmake).  Only the shipped DLLs have this file.
#if defined(_WIN32)

#include <windows.h>

namespace __gnu_cxx {
void __freeres();  // frees the emergency pool of the C++ runtime
}

namespace {

using CreateSemaphoreWFn = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LONG, LONG, LPCWSTR);
using TlsAllocFn = DWORD(WINAPI*)();

// The runtime makes one or two of each; more are left alone.
constexpr LONG kTrackedMax = 8;
HANDLE g_semaphores[kTrackedMax];
volatile LONG g_semaphoreCount = 0;
DWORD g_tlsIndexes[kTrackedMax];
volatile LONG g_tlsIndexCount = 0;

template <typename T>
void Track(T (&slots)[kTrackedMax], volatile LONG& count, T value) {
  LONG slot = InterlockedIncrement(&count) - 1;
  if (slot < kTrackedMax) slots[slot] = value;
}

}  // namespace

// The import pointers as the linker has them, and those that --wrap makes
// the image use instead.  The names are those of the import table: with a
// leading underscore and the argument size on 32-bit x86.
#if defined(_WIN64)
#define AVIMEMO_IMPORT(prefix, name, bytes) #prefix "__imp_" #name
#else
#define AVIMEMO_IMPORT(prefix, name, bytes) "_" #prefix "_imp__" #name "@" #bytes
#endif
extern "C" CreateSemaphoreWFn g_realCreateSemaphoreW
    __asm__(AVIMEMO_IMPORT(__real_, CreateSemaphoreW, 16));
extern "C" TlsAllocFn g_realTlsAlloc __asm__(AVIMEMO_IMPORT(__real_, TlsAlloc, 0));

static HANDLE WINAPI TrackedCreateSemaphoreW(LPSECURITY_ATTRIBUTES attributes, LONG initial,
                                             LONG maximum, LPCWSTR name) {
  HANDLE h = g_realCreateSemaphoreW(attributes, initial, maximum, name);
  if (h != nullptr) Track(g_semaphores, g_semaphoreCount, h);
  return h;
}

static DWORD WINAPI TrackedTlsAlloc() {
  DWORD index = g_realTlsAlloc();
  if (index != TLS_OUT_OF_INDEXES) Track(g_tlsIndexes, g_tlsIndexCount, index);
  return index;
}

extern "C" CreateSemaphoreWFn g_wrappedCreateSemaphoreW
    __asm__(AVIMEMO_IMPORT(__wrap_, CreateSemaphoreW, 16));
CreateSemaphoreWFn g_wrappedCreateSemaphoreW = TrackedCreateSemaphoreW;
extern "C" TlsAllocFn g_wrappedTlsAlloc __asm__(AVIMEMO_IMPORT(__wrap_, TlsAlloc, 0));
TlsAllocFn g_wrappedTlsAlloc = TrackedTlsAlloc;

// The C runtime's entry for a DLL: starts the runtime, calls DllMain, and on
// detach calls DllMain and then ends the runtime.
extern "C" BOOL WINAPI DllMainCRTStartup(HANDLE instance, DWORD reason, LPVOID reserved);

extern "C" BOOL WINAPI AvimemoDllEntry(HANDLE instance, DWORD reason, LPVOID reserved) {
  BOOL result = DllMainCRTStartup(instance, reason, reserved);
  // reserved is null for FreeLibrary (or a failed load); at process exit the
  // system takes everything back and other threads may be gone mid-call, so
  // nothing is touched then.  No code of this image runs after this.
  if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
    for (LONG i = 0; i < g_semaphoreCount && i < kTrackedMax; ++i) CloseHandle(g_semaphores[i]);
    for (LONG i = 0; i < g_tlsIndexCount && i < kTrackedMax; ++i) TlsFree(g_tlsIndexes[i]);
    g_semaphoreCount = 0;
    g_tlsIndexCount = 0;
    __gnu_cxx::__freeres();
  }
  return result;
}

#endif  // _WIN32
