# Cross build for 32-bit Windows with Debian's mingw-w64 (i686-w64-mingw32).
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
#
# Debian ships each mingw-w64 compiler twice: with the "posix" thread model
# (winpthreads underneath) and with the "win32" one.  The posix flavour has the
# whole C++ thread library; both give working thread_local (emulated TLS) in a
# DLL.  The library links its runtime statically, so neither leaves a runtime
# DLL to ship: the result imports only system DLLs.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(AVIMEMO_MINGW_TRIPLE i686-w64-mingw32)
set(AVIMEMO_MINGW_THREADS posix CACHE STRING
    "Thread model of the mingw-w64 compilers: posix or win32")
set_property(CACHE AVIMEMO_MINGW_THREADS PROPERTY STRINGS posix win32)

set(CMAKE_C_COMPILER   ${AVIMEMO_MINGW_TRIPLE}-gcc-${AVIMEMO_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${AVIMEMO_MINGW_TRIPLE}-g++-${AVIMEMO_MINGW_THREADS})
set(CMAKE_RC_COMPILER  ${AVIMEMO_MINGW_TRIPLE}-windres)
set(CMAKE_AR           ${AVIMEMO_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${AVIMEMO_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_NM           ${AVIMEMO_MINGW_TRIPLE}-nm CACHE FILEPATH "")
set(CMAKE_OBJDUMP      ${AVIMEMO_MINGW_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_DLLTOOL      ${AVIMEMO_MINGW_TRIPLE}-dlltool CACHE FILEPATH "")

# Headers and libraries come from the mingw-w64 sysroot only; programs that
# the build runs (python3, cmake itself) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${AVIMEMO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
