/*
 * Sorts descriptor 1 into terminal, pipe or other, testing for a terminal first.
 */
#include "platform/standard_output.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace avimemo_cli {

#if defined(_WIN32)

OutputTarget StandardOutputTarget() {
  if (_isatty(1)) return OutputTarget::Terminal;
  return GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_PIPE ? OutputTarget::Pipe
                                                                       : OutputTarget::Other;
}

#else

OutputTarget StandardOutputTarget() {
  if (isatty(1)) return OutputTarget::Terminal;
  struct stat st;
  // A socket counts as a pipe; when fstat fails, as on a closed descriptor, the answer is Other.
  if (fstat(1, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)))
    return OutputTarget::Pipe;
  return OutputTarget::Other;
}

#endif

}  // namespace avimemo_cli
