/*
 * Converts the path once, at construction: to UTF-16 on Windows, unchanged bytes on POSIX; Movie()
 * then only wraps the string kept here.
 */
#include "platform/native_path.h"

#include "reading/wide_path.h"

namespace avimemo_cli {

#if defined(_WIN32)

NativePath::NativePath(const std::string& path) : wide_(avimemo::WidePath(path)) {}

avimemo::MoviePath NativePath::Movie() const { return avimemo::MoviePath(wide_.c_str()); }

#else

NativePath::NativePath(const std::string& path) : narrow_(path) {}

avimemo::MoviePath NativePath::Movie() const { return avimemo::MoviePath(narrow_.c_str()); }

#endif

}  // namespace avimemo_cli
