// CFile over Win32 CreateFileA/CreateFileW/ReadFile/SetFilePointerEx.
#if defined(_WIN32)

#include "core/file.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace avimemo {

CFile::CFile()
    : handle_(INVALID_HANDLE_VALUE), position_(0), length_(0), lengthKnown_(false) {}

CFile::~CFile() { CFile::Close(); }

namespace {

// Others may read, write, rename and delete the movie while it is open here:
// a movie that a camera import tool is still copying can be read, and
// reading one never stands in another program's way.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Keeps h when it is a file on a disk, and closes it otherwise: a directory,
// a pipe, a console or a device is no movie, and reading one could block.
HANDLE KeepRegularFile(HANDLE h) {
  if (h == INVALID_HANDLE_VALUE) return h;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(h) != FILE_TYPE_DISK || !::GetFileInformationByHandle(h, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::CloseHandle(h);
    return INVALID_HANDLE_VALUE;
  }
  return h;
}

bool StartsWith(const wchar_t* s, const wchar_t* prefix) {
  while (*prefix != L'\0') {
    if (*s++ != *prefix++) return false;
  }
  return true;
}

// A path of MAX_PATH characters or more opens only in the extended form
// (\\?\C:\... or \\?\UNC\server\...), which the system takes as it is: the
// path is made absolute and normalised first, as it would be otherwise.
// Returns the path to open: path itself, or a new array in *owned.
const wchar_t* ExtendedPath(const wchar_t* path, wchar_t** owned) {
  *owned = nullptr;
  if (::wcslen(path) < MAX_PATH || StartsWith(path, L"\\\\?\\") ||
      StartsWith(path, L"\\\\.\\")) {
    return path;
  }
  DWORD needed = ::GetFullPathNameW(path, 0, nullptr, nullptr);
  if (needed == 0) return path;
  const size_t room = 8;  // for \\?\UNC, which replaces one backslash
  wchar_t* buffer = static_cast<wchar_t*>(
      ::HeapAlloc(::GetProcessHeap(), 0, (room + needed) * sizeof(wchar_t)));
  if (buffer == nullptr) return path;
  wchar_t* full = buffer + room;
  DWORD written = ::GetFullPathNameW(path, needed, full, nullptr);
  if (written == 0 || written >= needed) {
    ::HeapFree(::GetProcessHeap(), 0, buffer);
    return path;
  }
  const bool unc = StartsWith(full, L"\\\\");
  const wchar_t* prefix = unc ? L"\\\\?\\UNC" : L"\\\\?\\";
  wchar_t* start = unc ? full + 1 - 7 : full - 4;  // \\?\UNC + \server..., \\?\ + C:\...
  std::memcpy(start, prefix, std::wcslen(prefix) * sizeof(wchar_t));
  *owned = buffer;
  return start;
}

}  // namespace

int CFile::Open(const char* path) {
  if (handle_ != INVALID_HANDLE_VALUE || path == nullptr) return 0;
  HANDLE h = KeepRegularFile(::CreateFileA(path, GENERIC_READ, kShareAll, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (h == INVALID_HANDLE_VALUE) return 0;
  handle_ = h;
  position_ = 0;
  lengthKnown_ = false;
  return 1;
}

int CFile::OpenWide(const WideChar* path) {
  if (handle_ != INVALID_HANDLE_VALUE || path == nullptr) return 0;
  wchar_t* owned = nullptr;
  const wchar_t* name = ExtendedPath(path, &owned);
  HANDLE h = KeepRegularFile(::CreateFileW(name, GENERIC_READ, kShareAll, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (owned != nullptr) ::HeapFree(::GetProcessHeap(), 0, owned);
  if (h == INVALID_HANDLE_VALUE) return 0;
  handle_ = h;
  position_ = 0;
  lengthKnown_ = false;
  return 1;
}

uint32_t CFile::Read(void* buffer, uint32_t n) {
  if (handle_ == INVALID_HANDLE_VALUE) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < n) {
    DWORD got = 0;
    if (!::ReadFile(static_cast<HANDLE>(handle_), out + done, n - done, &got, nullptr)) break;
    if (got == 0) break;
    done += got;
  }
  position_ += done;
  return done;
}

uint64_t CFile::Seek(int64_t offset, SeekPosition origin) {
  if (handle_ == INVALID_HANDLE_VALUE) throw CFileException();
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER now;
  DWORD method = origin == begin ? FILE_BEGIN : origin == end ? FILE_END : FILE_CURRENT;
  if (!::SetFilePointerEx(static_cast<HANDLE>(handle_), distance, &now, method)) {
    throw CFileException();
  }
  position_ = static_cast<uint64_t>(now.QuadPart);
  return position_;
}

uint64_t CFile::GetPosition() const {
  return handle_ == INVALID_HANDLE_VALUE ? 0 : position_;
}

uint64_t CFile::GetLength() const {
  if (handle_ == INVALID_HANDLE_VALUE) return 0;
  if (!lengthKnown_) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(static_cast<HANDLE>(handle_), &size)) return 0;
    length_ = static_cast<uint64_t>(size.QuadPart);
    lengthKnown_ = true;
  }
  return length_;
}

void CFile::Close() {
  if (handle_ == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = INVALID_HANDLE_VALUE;
}

bool CFile::IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

}  // namespace avimemo

#endif  // _WIN32
