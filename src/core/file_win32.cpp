// CFile over Win32 CreateFileA/ReadFile/SetFilePointerEx.
#if defined(_WIN32)

#include "core/file.h"

#include <windows.h>

namespace avimemo {

CFile::CFile()
    : handle_(INVALID_HANDLE_VALUE), position_(0), length_(0), lengthKnown_(false) {}

CFile::~CFile() { CFile::Close(); }

int CFile::Open(const char* path, unsigned /*flags*/) {
  if (handle_ != INVALID_HANDLE_VALUE || path == nullptr) return 0;
  // Share read access so that a movie a player holds open can still be read.
  HANDLE h = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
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
  if (handle_ == INVALID_HANDLE_VALUE) throw CFileException(ERROR_INVALID_HANDLE);
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER now;
  DWORD method = origin == begin ? FILE_BEGIN : origin == end ? FILE_END : FILE_CURRENT;
  if (!::SetFilePointerEx(static_cast<HANDLE>(handle_), distance, &now, method)) {
    throw CFileException(static_cast<int>(::GetLastError()));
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
