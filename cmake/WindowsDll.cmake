# What the Windows builds (32- and 64-bit) add to the project's DLL targets,
# avimemo.dll and avimemo_read.dll; included from the WIN32 part of the
# top-level CMakeLists.txt.
#
# The exports are stdcall functions.  On 32-bit x86 the compiler names them
# _Name@N while the .def file (src/api/avimemo.def, src/abi/avimemo_read.def)
# lists them as Name @ordinal: --kill-at together with --enable-stdcall-fixup
# makes ld bind each plain .def name to its decorated symbol and export it
# under the plain name at the .def's ordinal.  On x86_64 there is one calling
# convention and no decoration.

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(AVIMEMO_WINDOWS_ARCH x86)
  set(AVIMEMO_LLVM_MACHINE i386)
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

enable_language(RC)
find_program(AVIMEMO_DLLTOOL NAMES ${CMAKE_DLLTOOL} REQUIRED)
find_program(AVIMEMO_NM NAMES ${CMAKE_NM} REQUIRED)
find_program(AVIMEMO_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
set(_launcher ${CMAKE_CURRENT_LIST_DIR}/win32-thread-model.sh)
set(_windows_dll_dir ${CMAKE_CURRENT_LIST_DIR})

# avimemo_windows_dll(TARGET DEF DESCRIPTION EXPORT_OBJECTS [OBJECTS...])
#   DEF             the .def file of the exports
#   DESCRIPTION     the version resource's FileDescription (the architecture
#                   is added)
#   EXPORT_OBJECTS  the object library whose objects define the exports
#   OBJECTS         the other object libraries linked in
# The MSVC-format import library's path becomes the target's property
# AVIMEMO_MSVC_IMPORT_LIB (cmake/Install.cmake installs it).
function(avimemo_windows_dll target def description export_objects)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  endif()

  # The DLL is compiled and linked with the win32-thread-model compilers (see
  # cmake/mingw-common.cmake), its runtime linked in statically; its entry
  # gives back what that runtime keeps per load (src/core/runtime_release_win32.cpp).
  foreach(objects ${export_objects} ${ARGN} ${target})
    set_target_properties(${objects} PROPERTIES
      C_COMPILER_LAUNCHER "sh;${_launcher}" CXX_COMPILER_LAUNCHER "sh;${_launcher}")
  endforeach()
  set_target_properties(${target} PROPERTIES CXX_LINKER_LAUNCHER "sh;${_launcher}")
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/core/runtime_release_win32.cpp ${def})
  target_link_options(${target} PRIVATE
    -static -static-libgcc -static-libstdc++
    -Wl,-e,${_entry})
  foreach(import IN LISTS _wrapped_imports)
    target_link_options(${target} PRIVATE -Wl,--wrap=${import})
  endforeach()
  target_link_options(${target} PRIVATE
    -Wl,--major-os-version,${_major} -Wl,--minor-os-version,${_minor}
    -Wl,--major-subsystem-version,${_major} -Wl,--minor-subsystem-version,${_minor})

  # The version resource, from the version the public header states.
  set(AVIMEMO_DLL_NAME ${target})
  set(AVIMEMO_DLL_DESCRIPTION "${description}")
  configure_file(${_windows_dll_dir}/avimemo.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)

  # Import libraries, both written from one .def with the decorated names that
  # callers compiled against the header ask for (_Name@N on 32-bit x86), each
  # importing the plain name the DLL exports:
  #   lib<name>.dll.a  for mingw-w64 (GNU dlltool), what the tree links with
  #   <name>.lib       for Microsoft's linker and lld-link (llvm-dlltool -k)
  # ld's own import library would hold the plain names, which no such caller
  # can link to; it is written anew once the DLL is linked.
  set(object_list ${CMAKE_CURRENT_BINARY_DIR}/${export_objects}.txt)
  file(GENERATE OUTPUT ${object_list}
       CONTENT "$<JOIN:$<TARGET_OBJECTS:${export_objects}>,\n>\n")
  set(msvc_import_lib ${CMAKE_CURRENT_BINARY_DIR}/${target}.lib)
  set_target_properties(${target} PROPERTIES AVIMEMO_MSVC_IMPORT_LIB ${msvc_import_lib})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND}
            -DNM=${AVIMEMO_NM} -DDLLTOOL=${AVIMEMO_DLLTOOL}
            -DLLVM_DLLTOOL=${AVIMEMO_LLVM_DLLTOOL} -DLLVM_MACHINE=${AVIMEMO_LLVM_MACHINE}
            -DDEF=${def}
            -DOBJECT_LIST=${object_list}
            -DDLL_NAME=$<TARGET_FILE_NAME:${target}>
            -DOUT=$<TARGET_LINKER_FILE:${target}>
            -DMSVC_OUT=${msvc_import_lib}
            -DWORK_DEF=${CMAKE_CURRENT_BINARY_DIR}/${target}-decorated.def
            -P ${_windows_dll_dir}/ImportLibs.cmake
    COMMENT "Writing the import libraries of ${target} for the stdcall exports"
    VERBATIM)
endfunction()

avimemo_windows_dll(avimemo ${PROJECT_SOURCE_DIR}/src/api/avimemo.def
  "avimemo: camera metadata of AVI movies" avimemo_objects avimemo_seam_objects)
# The reading's objects are compiled as the DLL's are, for both the tool and
# avimemo_read.dll: they use nothing of the thread library.
avimemo_windows_dll(avimemo_read ${PROJECT_SOURCE_DIR}/src/abi/avimemo_read.def
  "avimemo_read: a movie's avimemo JSON in one call" avimemo_abi_objects
  avimemo_objects avimemo_seam_objects avimemo_reading_objects)

# The Windows test hosts: built here, run under Wine by the native build's
# tests (cmake/WineTests.cmake, cmake/AbiTests.cmake).
option(AVIMEMO_BUILD_HOST "Build the Windows test host programs" ON)
if(AVIMEMO_BUILD_HOST)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/host ${CMAKE_CURRENT_BINARY_DIR}/tests/host)
endif()
