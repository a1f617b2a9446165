# Tests of the 32-bit Windows DLL, run from the native build: the export and
# import tables of avimemo.dll, and the Windows test host under Wine.
#
# AVIMEMO_WIN32_DIR names a built cross tree (see scripts/test.sh):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
#   cmake --build build-win32
#   cmake -S . -B build -DAVIMEMO_WIN32_DIR=$PWD/build-win32
# Without it no test of the DLL is registered.

if(WIN32)
  return()
endif()

# The native build of the corpus dumper, over the public header and
# libavimemo.so only; its Windows build is made in the cross tree.
add_executable(corpus_dump ${CMAKE_CURRENT_SOURCE_DIR}/tests/host/corpus_dump.c)
target_link_libraries(corpus_dump PRIVATE avimemo)
# Linked as C++: the library is C++, and under clang's sanitizers only the
# C++ driver brings the runtime parts that C++ code needs (UBSan's vptr
# checks); gcc's driver brings them either way.
set_target_properties(corpus_dump PROPERTIES C_STANDARD 11 C_STANDARD_REQUIRED ON
                                             C_EXTENSIONS OFF LINKER_LANGUAGE CXX)

set(AVIMEMO_WIN32_DIR "" CACHE PATH
    "Built Windows cross tree whose avimemo.dll the Wine tests check (empty: no such tests)")
if(NOT AVIMEMO_WIN32_DIR)
  return()
endif()
get_filename_component(_win32_dir "${AVIMEMO_WIN32_DIR}" ABSOLUTE)

enable_testing()
set(_host_src ${CMAKE_CURRENT_SOURCE_DIR}/tests/host)
set(_wine_dir ${CMAKE_CURRENT_BINARY_DIR}/wine-host)
set(_wine_prefix ${_wine_dir}/prefix)
set(_wine_fixtures ${_wine_dir}/fixtures)

find_program(AVIMEMO_MINGW_OBJDUMP i686-w64-mingw32-objdump)
if(NOT AVIMEMO_MINGW_OBJDUMP)
  set(AVIMEMO_MINGW_OBJDUMP i686-w64-mingw32-objdump)
endif()
find_program(AVIMEMO_BASH bash REQUIRED)

add_test(NAME dll_exports
  COMMAND ${CMAKE_COMMAND} -E env OBJDUMP=${AVIMEMO_MINGW_OBJDUMP}
          ${AVIMEMO_BASH} ${_host_src}/check_exports.sh exports ${_win32_dir}/avimemo.dll
          ${CMAKE_CURRENT_SOURCE_DIR}/src/api/avimemo.def ${_host_src}/exports.txt)
add_test(NAME dll_imports
  COMMAND ${CMAKE_COMMAND} -E env OBJDUMP=${AVIMEMO_MINGW_OBJDUMP}
          ${AVIMEMO_BASH} ${_host_src}/check_exports.sh imports ${_win32_dir}/avimemo.dll)

# The movies of the host runs and of the comparison come from dump_fixtures,
# which the native tree builds with its tests.
if(TARGET dump_fixtures)
  set(_dump_fixtures $<TARGET_FILE:dump_fixtures>)
else()
  set(_dump_fixtures -)
endif()

# One Wine prefix for all host runs: made once by wine_prepare (the first
# start of Wine in it takes several seconds), stopped by wine_finish.
add_test(NAME wine_prepare
  COMMAND ${AVIMEMO_BASH} ${_host_src}/wine_run.sh prepare ${_wine_prefix} ${_wine_fixtures}
          ${_dump_fixtures})
add_test(NAME wine_host
  COMMAND ${AVIMEMO_BASH} ${_host_src}/wine_run.sh run ${_wine_prefix}
          ${_win32_dir}/host.exe ${_wine_fixtures})
add_test(NAME wine_host_linked
  COMMAND ${AVIMEMO_BASH} ${_host_src}/wine_run.sh run ${_wine_prefix}
          ${_win32_dir}/host_linked.exe ${_wine_fixtures})
# The DLL against the native library: the same dumper, built for both, on the
# same corpus must write the same bytes.
add_test(NAME dll_matches_native
  COMMAND ${AVIMEMO_BASH} ${_host_src}/compare_corpus.sh $<TARGET_FILE:corpus_dump>
          ${_wine_prefix} ${_win32_dir}/corpus_dump.exe ${_wine_dir}/corpus
          ${_dump_fixtures} ${CMAKE_CURRENT_SOURCE_DIR} ${_wine_fixtures})
add_test(NAME wine_finish
  COMMAND ${AVIMEMO_BASH} ${_host_src}/wine_run.sh finish ${_wine_prefix})

set_tests_properties(wine_prepare PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)
set_tests_properties(wine_finish PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)
set_tests_properties(wine_host wine_host_linked dll_matches_native PROPERTIES
  FIXTURES_REQUIRED wine_prefix TIMEOUT 120 LABELS "wine")
set_tests_properties(dll_exports dll_imports PROPERTIES LABELS "dll")
