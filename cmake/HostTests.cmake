# Tests of what hosts use, run from the native build: the public header in
# every language mode, the C# declarations of docs/windows.md under Mono, the
# Python example under names of every kind and against the tool's readings.  (The DLLs themselves: WineTests.cmake;
# the release packages: PackageTests.cmake.)

if(WIN32 OR NOT AVIMEMO_BUILD_TESTS)
  return()
endif()
enable_testing()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(AVIMEMO_BASH bash REQUIRED)
set(_host_src ${PROJECT_SOURCE_DIR}/tests/host)

add_test(NAME header_matrix
  COMMAND ${AVIMEMO_BASH} ${_host_src}/header_matrix.sh ${PROJECT_SOURCE_DIR}/src/api)
add_test(NAME example_wide_names
  COMMAND ${Python3_EXECUTABLE} ${_host_src}/example_names.py --source ${PROJECT_SOURCE_DIR}
          --library $<TARGET_FILE:avimemo>)
if(TARGET avimemo_cli)
  add_test(NAME csharp_docs
    COMMAND ${Python3_EXECUTABLE} ${_host_src}/csharp_docs.py --source ${PROJECT_SOURCE_DIR}
            --library $<TARGET_FILE:avimemo> --tool $<TARGET_FILE:avimemo_cli>)
  set_tests_properties(csharp_docs PROPERTIES TIMEOUT 600)
  # The Python example against the tool's reading of the same movies.
  add_test(NAME example_readings
    COMMAND ${Python3_EXECUTABLE} ${_host_src}/example_readings.py --source ${PROJECT_SOURCE_DIR}
            --library $<TARGET_FILE:avimemo> --tool $<TARGET_FILE:avimemo_cli>
            --dump-fixtures $<TARGET_FILE:dump_fixtures>)
  set_tests_properties(example_readings PROPERTIES TIMEOUT 300 LABELS "cli;host")
endif()
set_tests_properties(header_matrix example_wide_names PROPERTIES TIMEOUT 300)
# Python and Mono load the library into a process that is not instrumented:
# like the tool's tests (label cli), the sanitizer run gives them the
# sanitizer runtime first (scripts/sanitize.sh).
set_tests_properties(example_wide_names PROPERTIES LABELS "cli;host")
if(TARGET avimemo_cli)
  set_tests_properties(csharp_docs PROPERTIES LABELS "cli;host")
endif()
