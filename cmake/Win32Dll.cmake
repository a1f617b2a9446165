# What the 32-bit Windows build adds to the avimemo DLL target, included from
# the WIN32 part of the top-level CMakeLists.txt.
#
# The exports are stdcall functions, which the compiler names _Name@N, while
# src/api/avimemo.def lists them as Name @ordinal.  --kill-at together with
# --enable-stdcall-fixup makes ld bind each plain .def name to its decorated
# symbol and export it under the plain name at the .def's ordinal, without a
# warning per function.  The runtime (libgcc, libstdc++, winpthreads) is
# linked in statically, so the DLL needs only system DLLs.

target_link_options(avimemo PRIVATE -Wl,--enable-stdcall-fixup)

# The import library that ld writes has plain symbols, which no caller built
# with the __stdcall declarations of avimemo.h can link to; write it anew
# with dlltool once the DLL is linked (see MingwImportLib.cmake).
find_program(AVIMEMO_DLLTOOL NAMES ${CMAKE_DLLTOOL} i686-w64-mingw32-dlltool REQUIRED)
find_program(AVIMEMO_NM NAMES ${CMAKE_NM} i686-w64-mingw32-nm REQUIRED)
set(_avimemo_object_list ${CMAKE_CURRENT_BINARY_DIR}/avimemo_objects.txt)
file(GENERATE OUTPUT ${_avimemo_object_list}
     CONTENT "$<JOIN:$<TARGET_OBJECTS:avimemo_objects>,\n>\n")
add_custom_command(TARGET avimemo POST_BUILD
  COMMAND ${CMAKE_COMMAND}
          -DNM=${AVIMEMO_NM} -DDLLTOOL=${AVIMEMO_DLLTOOL}
          -DDEF=${CMAKE_CURRENT_SOURCE_DIR}/src/api/avimemo.def
          -DOBJECT_LIST=${_avimemo_object_list}
          -DDLL_NAME=$<TARGET_FILE_NAME:avimemo>
          -DOUT=$<TARGET_LINKER_FILE:avimemo>
          -DWORK_DEF=${CMAKE_CURRENT_BINARY_DIR}/avimemo-decorated.def
          -P ${CMAKE_CURRENT_LIST_DIR}/MingwImportLib.cmake
  COMMENT "Writing the import library for the stdcall exports"
  VERBATIM)

# The Windows test host: built here, run under Wine by the native build's
# tests (cmake/WineTests.cmake).
option(AVIMEMO_BUILD_HOST "Build the Windows test host programs" ON)
if(AVIMEMO_BUILD_HOST)
  add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/tests/host ${CMAKE_CURRENT_BINARY_DIR}/tests/host)
endif()
