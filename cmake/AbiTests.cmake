# Tests of avimemo_read, the C ABI of the reading, run from the native build:
# read_check.c (C89, the header alone) against the tool's --jsonl lines,
# natively and under 32- and 64-bit Wine against both DLLs; the export
# tables of libavimemo_read.so and the DLLs; the header in every language
# mode; the C example and the C# declarations of docs/abi.md (Mono).
# Label abi.

if(WIN32 OR NOT AVIMEMO_BUILD_TESTS OR NOT TARGET avimemo_cli OR NOT TARGET dump_fixtures)
  return()
endif()
enable_testing()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_package(Threads REQUIRED)
find_program(AVIMEMO_BASH bash REQUIRED)
set(_abi_src ${PROJECT_SOURCE_DIR}/tests/abi)
set(_abi_work ${CMAKE_CURRENT_BINARY_DIR}/abi)

add_executable(read_check ${_abi_src}/read_check.c)
target_link_libraries(read_check PRIVATE avimemo_read Threads::Threads)
# Linked as C++, as corpus_dump is (cmake/WineTests.cmake): under clang's
# sanitizers only the C++ driver brings what the C++ library needs.
set_target_properties(read_check PROPERTIES C_STANDARD 90 C_STANDARD_REQUIRED ON
                                            C_EXTENSIONS OFF LINKER_LANGUAGE CXX)

add_test(NAME abi_json
  COMMAND ${AVIMEMO_BASH} ${_abi_src}/abi_json.sh native $<TARGET_FILE:avimemo_cli>
          $<TARGET_FILE:read_check> $<TARGET_FILE:dump_fixtures> ${PROJECT_SOURCE_DIR}
          ${_abi_work}/native)
add_test(NAME abi_exports
  COMMAND ${AVIMEMO_BASH} ${_abi_src}/so_exports.sh $<TARGET_FILE:avimemo_read>
          ${_abi_src}/exports.txt ${PROJECT_VERSION_MAJOR})
add_test(NAME abi_header
  COMMAND ${AVIMEMO_BASH} ${PROJECT_SOURCE_DIR}/tests/host/header_matrix.sh
          ${PROJECT_SOURCE_DIR}/src/abi avimemo_read.h)
set_tests_properties(abi_json abi_exports abi_header PROPERTIES LABELS "abi" TIMEOUT 300)
# Mono loads the library into a process that is not instrumented: like the
# tool's tests (label cli), the sanitizer run gives it the runtime first.
add_test(NAME abi_docs
  COMMAND ${Python3_EXECUTABLE} ${_abi_src}/abi_docs.py --source ${PROJECT_SOURCE_DIR}
          --library $<TARGET_FILE:avimemo_read> --tool $<TARGET_FILE:avimemo_cli>
          --dump-fixtures $<TARGET_FILE:dump_fixtures> --work ${_abi_work}/docs)
set_tests_properties(abi_docs PROPERTIES LABELS "abi;cli;host" TIMEOUT 300)

# Each cross tree given (cmake/WineTests.cmake makes its Wine prefix).
function(avimemo_abi_wine_tests suffix cross_dir triple winearch)
  get_filename_component(dir "${cross_dir}" ABSOLUTE)
  find_program(AVIMEMO_OBJDUMP${suffix} ${triple}-objdump)
  if(NOT AVIMEMO_OBJDUMP${suffix})
    set(AVIMEMO_OBJDUMP${suffix} ${triple}-objdump)
  endif()
  set(objdump OBJDUMP=${AVIMEMO_OBJDUMP${suffix}})
  set(check_exports ${PROJECT_SOURCE_DIR}/tests/host/check_exports.sh)
  add_test(NAME dll_read_exports${suffix}
    COMMAND ${CMAKE_COMMAND} -E env ${objdump} ${AVIMEMO_BASH} ${check_exports} exports
            ${dir}/avimemo_read.dll ${PROJECT_SOURCE_DIR}/src/abi/avimemo_read.def
            ${_abi_src}/exports.txt)
  # Self-contained: no runtime DLL of the compiler beside it.
  add_test(NAME dll_read_imports${suffix}
    COMMAND ${CMAKE_COMMAND} -E env ${objdump} ${AVIMEMO_BASH} ${check_exports} imports
            ${dir}/avimemo_read.dll)
  set_tests_properties(dll_read_exports${suffix} dll_read_imports${suffix} PROPERTIES
    LABELS "dll;abi")
  add_test(NAME wine_abi_json${suffix}
    COMMAND ${CMAKE_COMMAND} -E env AVIMEMO_WINEARCH=${winearch}
            ${AVIMEMO_BASH} ${_abi_src}/abi_json.sh wine ${dir}/avimemo.exe ${dir}/read_check.exe
            $<TARGET_FILE:dump_fixtures> ${PROJECT_SOURCE_DIR} ${_abi_work}/wine${suffix}
            ${CMAKE_CURRENT_BINARY_DIR}/wine-host/prefix${suffix})
  set_tests_properties(wine_abi_json${suffix} PROPERTIES
    FIXTURES_REQUIRED wine_prefix${suffix} TIMEOUT 600 LABELS "wine;abi")
endfunction()

if(AVIMEMO_WIN32_DIR)
  avimemo_abi_wine_tests("" "${AVIMEMO_WIN32_DIR}" i686-w64-mingw32 win32)
endif()
if(AVIMEMO_WIN64_DIR)
  avimemo_abi_wine_tests("_win64" "${AVIMEMO_WIN64_DIR}" x86_64-w64-mingw32 win64)
endif()
