# Tests of the Windows DLLs, run from the native build: the export and
# import tables of avimemo.dll, the Windows test hosts under Wine, and the
# DLL against the native library, once for each cross tree given.
#
# AVIMEMO_WIN32_DIR and AVIMEMO_WIN64_DIR name built cross trees (see
# scripts/test.sh):
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake
#   cmake -S . -B build -DAVIMEMO_WIN32_DIR=$PWD/build-win32 -DAVIMEMO_WIN64_DIR=$PWD/build-win64
# Without them no test of a DLL is registered.  The 32-bit tests keep their
# plain names (wine_host, dll_matches_native, ...); the 64-bit ones end in
# _win64 and run in a 64-bit Wine prefix of their own.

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
    "Built 32-bit Windows cross tree whose avimemo.dll the Wine tests check (empty: none)")
set(AVIMEMO_WIN64_DIR "" CACHE PATH
    "Built 64-bit Windows cross tree whose avimemo.dll the Wine tests check (empty: none)")
if(NOT AVIMEMO_WIN32_DIR AND NOT AVIMEMO_WIN64_DIR)
  return()
endif()

enable_testing()
find_program(AVIMEMO_BASH bash REQUIRED)
set(_host_src ${CMAKE_CURRENT_SOURCE_DIR}/tests/host)
# The movies of the host runs and of the comparison come from dump_fixtures,
# which the native tree builds with its tests.
if(TARGET dump_fixtures)
  set(_dump_fixtures $<TARGET_FILE:dump_fixtures>)
else()
  set(_dump_fixtures -)
endif()

# Loads, calls and unloads the DLL this many times in wine_load_cycles.
set(AVIMEMO_LOAD_CYCLES 10000 CACHE STRING "Load/unload cycles of the wine_load_cycles tests")

function(avimemo_wine_tests suffix cross_dir triple winearch)
  get_filename_component(dir "${cross_dir}" ABSOLUTE)
  set(wine_dir ${CMAKE_CURRENT_BINARY_DIR}/wine-host)
  set(prefix ${wine_dir}/prefix${suffix})
  set(fixtures ${wine_dir}/fixtures${suffix})
  set(env ${CMAKE_COMMAND} -E env AVIMEMO_WINEARCH=${winearch})
  set(run ${env} ${AVIMEMO_BASH} ${_host_src}/wine_run.sh run ${prefix})

  find_program(AVIMEMO_OBJDUMP${suffix} ${triple}-objdump)
  if(NOT AVIMEMO_OBJDUMP${suffix})
    set(AVIMEMO_OBJDUMP${suffix} ${triple}-objdump)
  endif()
  set(objdump OBJDUMP=${AVIMEMO_OBJDUMP${suffix}})

  add_test(NAME dll_exports${suffix}
    COMMAND ${CMAKE_COMMAND} -E env ${objdump}
            ${AVIMEMO_BASH} ${_host_src}/check_exports.sh exports ${dir}/avimemo.dll
            ${CMAKE_CURRENT_SOURCE_DIR}/src/api/avimemo.def ${_host_src}/exports.txt)
  add_test(NAME dll_imports${suffix}
    COMMAND ${CMAKE_COMMAND} -E env ${objdump}
            ${AVIMEMO_BASH} ${_host_src}/check_exports.sh imports ${dir}/avimemo.dll
            ${_host_src}/imports.txt)

  # One Wine prefix per architecture: made once by wine_prepare (the first
  # start of Wine in it takes several seconds), stopped by wine_finish.
  add_test(NAME wine_prepare${suffix}
    COMMAND ${env} ${AVIMEMO_BASH} ${_host_src}/wine_run.sh prepare ${prefix} ${fixtures}
            ${_dump_fixtures})
  add_test(NAME wine_host${suffix} COMMAND ${run} ${dir}/host.exe ${fixtures})
  add_test(NAME wine_host_linked${suffix} COMMAND ${run} ${dir}/host_linked.exe ${fixtures})
  add_test(NAME wine_files${suffix}
    COMMAND ${env} ${AVIMEMO_BASH} ${_host_src}/wine_files.sh ${prefix} ${dir}/host_files.exe
            ${CMAKE_CURRENT_SOURCE_DIR}/samples/sample.avi ${wine_dir}/files${suffix})
  add_test(NAME wine_load_cycles${suffix}
    COMMAND ${run} ${dir}/load_cycles.exe ${dir}/avimemo.dll
            ${CMAKE_CURRENT_SOURCE_DIR}/samples/sample.avi ${AVIMEMO_LOAD_CYCLES})
  # The DLL against the native library: the same dumper, built for both, on
  # the same corpus must write the same bytes.
  add_test(NAME dll_matches_native${suffix}
    COMMAND ${env} ${AVIMEMO_BASH} ${_host_src}/compare_corpus.sh $<TARGET_FILE:corpus_dump>
            ${prefix} ${dir}/corpus_dump.exe ${wine_dir}/corpus${suffix}
            ${_dump_fixtures} ${CMAKE_CURRENT_SOURCE_DIR} ${fixtures})
  add_test(NAME wine_finish${suffix}
    COMMAND ${env} ${AVIMEMO_BASH} ${_host_src}/wine_run.sh finish ${prefix})

  set_tests_properties(wine_prepare${suffix} PROPERTIES
    FIXTURES_SETUP wine_prefix${suffix} TIMEOUT 300)
  set_tests_properties(wine_finish${suffix} PROPERTIES
    FIXTURES_CLEANUP wine_prefix${suffix} TIMEOUT 60)
  set_tests_properties(wine_host${suffix} wine_host_linked${suffix} wine_files${suffix}
                       dll_matches_native${suffix} PROPERTIES
    FIXTURES_REQUIRED wine_prefix${suffix} TIMEOUT 300 LABELS "wine")
  set_tests_properties(wine_load_cycles${suffix} PROPERTIES
    FIXTURES_REQUIRED wine_prefix${suffix} TIMEOUT 1200 LABELS "wine")
  set_tests_properties(dll_exports${suffix} dll_imports${suffix} PROPERTIES LABELS "dll")
endfunction()

if(AVIMEMO_WIN32_DIR)
  avimemo_wine_tests("" "${AVIMEMO_WIN32_DIR}" i686-w64-mingw32 win32)
endif()
if(AVIMEMO_WIN64_DIR)
  avimemo_wine_tests("_win64" "${AVIMEMO_WIN64_DIR}" x86_64-w64-mingw32 win64)
endif()
