/*
 * Fetches the arguments and sets up the output streams, with one implementation for Windows and a
 * plain one for other systems.
 */
#include "platform/command_line.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#endif

#include <cstdio>

namespace avimemo_cli {

#if defined(_WIN32)

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> out;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  for (int i = 0; i < count; ++i) {
    // The length -1 makes the count include the closing NUL: "avi" gives 4, hence a string of 3.
    // An argument that cannot be converted gives 0 and stays in the list as an empty string.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string arg(bytes > 1 ? static_cast<size_t>(bytes - 1) : 0, '\0');
    if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, &arg[0], bytes, nullptr, nullptr);
    out.push_back(arg);
  }
  // The array and its strings are one block, so a single call frees both.
  LocalFree(wide);
  if (out.empty()) return std::vector<std::string>(argv, argv + argc);
  return out;
}

void PrepareStandardStreams() {
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

#else

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void PrepareStandardStreams() {}

#endif

}  // namespace avimemo_cli
