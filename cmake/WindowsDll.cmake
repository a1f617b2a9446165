# What the Windows builds (32- and 64-bit) add to the avimemo DLL target,
# included from the WIN32 part of the top-level CMakeLists.txt.
#
# The exports are stdcall functions.  On 32-bit x86 the compiler names them
# _Name@N while src/api/avimemo.def lists them as Name @ordinal: --kill-at
# together with --enable-stdcall-fixup makes ld bind each plain .def name to
# its decorated symbol and export it under the plain name at the .def's
# ordinal.  On x86_64 there is one calling convention and no decoration.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(AVIMEMO_WINDOWS_ARCH x86)
  set(AVIMEMO_LLVM_MACHINE i386)
  target_link_options(avimemo PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  # Windows XP (NT 5.1) is the oldest system the imports allow.
  set(_subsystem 5.1)
  set(_entry _AvimemoDllEntry@12)
  set(_wrapped_imports _imp__CreateSemaphoreW@16 _imp__TlsAlloc@0)
else()
  set(AVIMEMO_WINDOWS_ARCH x64)
  set(AVIMEMO_LLVM_MACHINE i386:x86-64)
  # Windows XP x64 and Server 2003 (NT 5.2).
  set(_subsystem 5.2)
  set(_entry AvimemoDllEntry)
  set(_wrapped_imports __imp_CreateSemaphoreW __imp_TlsAlloc)
endif()
string(REPLACE "." ";" _subsystem_parts ${_subsystem})
list(GET _subsystem_parts 0 _major)
list(GET _subsystem_parts 1 _minor)

# The DLL is compiled and linked with the win32-thread-model compilers (see
# cmake/mingw-common.cmake), its runtime linked in statically; its entry
# gives back what that runtime keeps per load (src/core/runtime_release_win32.cpp).
set(_launcher ${CMAKE_CURRENT_LIST_DIR}/win32-thread-model.sh)
foreach(target avimemo_objects avimemo_seam_objects avimemo)
  set_target_properties(${target} PROPERTIES
    C_COMPILER_LAUNCHER "sh;${_launcher}" CXX_COMPILER_LAUNCHER "sh;${_launcher}")
endforeach()
set_target_properties(avimemo PROPERTIES CXX_LINKER_LAUNCHER "sh;${_launcher}")
target_sources(avimemo PRIVATE ${PROJECT_SOURCE_DIR}/src/core/runtime_release_win32.cpp
                               ${PROJECT_SOURCE_DIR}/src/api/avimemo.def)
target_link_options(avimemo PRIVATE
  -static -static-libgcc -static-libstdc++
  -Wl,-e,${_entry})
foreach(import IN LISTS _wrapped_imports)
  target_link_options(avimemo PRIVATE -Wl,--wrap=${import})
endforeach()
target_link_options(avimemo PRIVATE
  -Wl,--major-os-version,${_major} -Wl,--minor-os-version,${_minor}
  -Wl,--major-subsystem-version,${_major} -Wl,--minor-subsystem-version,${_minor})

# The version resource, from the version the public header states.
enable_language(RC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/avimemo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/avimemo.rc @ONLY)
target_sources(avimemo PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/avimemo.rc)

# Import libraries, both written from one .def with the decorated names that
# callers compiled against avimemo.h ask for (_Name@N on 32-bit x86), each
# importing the plain name the DLL exports:
#   libavimemo.dll.a  for mingw-w64 (GNU dlltool), what the tree links with
#   avimemo.lib       for Microsoft's linker and lld-link (llvm-dlltool -k)
# ld's own import library would hold the plain names, which no such caller
# can link to; it is written anew once the DLL is linked.
find_program(AVIMEMO_DLLTOOL NAMES ${CMAKE_DLLTOOL} REQUIRED)
find_program(AVIMEMO_NM NAMES ${CMAKE_NM} REQUIRED)
find_program(AVIMEMO_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
set(_avimemo_object_list ${CMAKE_CURRENT_BINARY_DIR}/avimemo_objects.txt)
file(GENERATE OUTPUT ${_avimemo_object_list}
     CONTENT "$<JOIN:$<TARGET_OBJECTS:avimemo_objects>,\n>\n")
set(AVIMEMO_DECORATED_DEF ${CMAKE_CURRENT_BINARY_DIR}/avimemo-decorated.def)
set(AVIMEMO_MSVC_IMPORT_LIB ${CMAKE_CURRENT_BINARY_DIR}/avimemo.lib)
add_custom_command(TARGET avimemo POST_BUILD
  COMMAND ${CMAKE_COMMAND}
          -DNM=${AVIMEMO_NM} -DDLLTOOL=${AVIMEMO_DLLTOOL}
          -DLLVM_DLLTOOL=${AVIMEMO_LLVM_DLLTOOL} -DLLVM_MACHINE=${AVIMEMO_LLVM_MACHINE}
          -DDEF=${PROJECT_SOURCE_DIR}/src/api/avimemo.def
          -DOBJECT_LIST=${_avimemo_object_list}
          -DDLL_NAME=$<TARGET_FILE_NAME:avimemo>
          -DOUT=$<TARGET_LINKER_FILE:avimemo>
          -DMSVC_OUT=${AVIMEMO_MSVC_IMPORT_LIB}
          -DWORK_DEF=${AVIMEMO_DECORATED_DEF}
          -P ${CMAKE_CURRENT_LIST_DIR}/ImportLibs.cmake
  COMMENT "Writing the import libraries for the stdcall exports"
  VERBATIM)

# The Windows test host: built here, run under Wine by the native build's
# tests (cmake/WineTests.cmake).
option(AVIMEMO_BUILD_HOST "Build the Windows test host programs" ON)
if(AVIMEMO_BUILD_HOST)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/host ${CMAKE_CURRENT_BINARY_DIR}/tests/host)
endif()
