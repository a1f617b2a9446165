# What both mingw-w64 toolchain files share; AVIMEMO_MINGW_TRIPLE is set by
# the file that includes this one.
#
# Debian ships each mingw-w64 compiler twice: with the "posix" thread model
# (winpthreads underneath, the whole C++ thread library) and with the "win32"
# one (no std::thread in this GCC).  The tree is built with the posix
# compilers, which the tool's worker threads need; avimemo.dll itself is
# built and linked with the win32 ones (cmake/WindowsDll.cmake), so that it
# carries no winpthreads: that would take one TLS index per load and never
# give it back, and import functions that old Windows lacks.  Either way the
# runtime is linked in statically and the DLL imports only system DLLs.

set(CMAKE_SYSTEM_NAME Windows)

set(AVIMEMO_MINGW_THREADS posix CACHE STRING
    "Thread model of the mingw-w64 compilers of the tree (the DLL always uses win32)")
set_property(CACHE AVIMEMO_MINGW_THREADS PROPERTY STRINGS posix win32)

set(CMAKE_C_COMPILER   ${AVIMEMO_MINGW_TRIPLE}-gcc-${AVIMEMO_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${AVIMEMO_MINGW_TRIPLE}-g++-${AVIMEMO_MINGW_THREADS})
set(CMAKE_RC_COMPILER  ${AVIMEMO_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${AVIMEMO_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${AVIMEMO_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_NM           ${AVIMEMO_MINGW_TRIPLE}-nm CACHE FILEPATH "")
set(CMAKE_OBJDUMP      ${AVIMEMO_MINGW_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_OBJCOPY      ${AVIMEMO_MINGW_TRIPLE}-objcopy CACHE FILEPATH "")
set(CMAKE_STRIP        ${AVIMEMO_MINGW_TRIPLE}-strip CACHE FILEPATH "")
set(CMAKE_DLLTOOL      ${AVIMEMO_MINGW_TRIPLE}-dlltool CACHE FILEPATH "")

# Headers and libraries come from the mingw-w64 sysroot only; programs that
# the build runs (python3, cmake itself) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${AVIMEMO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
