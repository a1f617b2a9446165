/*
 * Converts a path in two passes: the first finds the code page and the length, the second writes.
 */
#include "reading/wide_path.h"

#if defined(_WIN32)

#include <windows.h>

namespace avimemo {

std::basic_string<WideChar> WidePath(const std::string& path) {
  if (path.empty()) return std::wstring();
  const int n = static_cast<int>(path.size());
  UINT page = CP_UTF8;
  // Without the flag, bytes that are not UTF-8 would be replaced silently and never reach the
  // fallback.
  int count = MultiByteToWideChar(page, MB_ERR_INVALID_CHARS, path.data(), n, nullptr, 0);
  if (count <= 0) {
    page = CP_ACP;
    count = MultiByteToWideChar(page, 0, path.data(), n, nullptr, 0);
  }
  if (count <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(count), L'\0');
  MultiByteToWideChar(page, 0, path.data(), n, &wide[0], count);
  return wide;
}

}  // namespace avimemo

#endif  // _WIN32
