#!/bin/sh
# Compiler launcher of the DLL's targets in a mingw-w64 tree: runs the
# win32-thread-model twin of the compiler the tree was configured with
# (i686-w64-mingw32-g++-posix becomes i686-w64-mingw32-g++-win32).
compiler=$1
shift
case "$compiler" in
  *-posix) compiler=${compiler%-posix}-win32 ;;
esac
exec "$compiler" "$@"
