# Tests of the Python package (label python), run from the native build:
#   python_venv     scripts/python_venv.sh: build-pyvenv/ with the package
#                   pip-installed from the checkout (the fixture of the next)
#   python_package  pytest tests/python in that environment, the package
#                   held to the tool's --json on every movie the tests have
#   python_wheel    the wheel built with `python3 -m build` from the tracked
#                   files alone and run in a bare environment
# Not in the sanitizer tree: the package is built by setuptools, not here,
# and one environment serves one tree.

if(WIN32 OR NOT AVIMEMO_BUILD_TESTS OR AVIMEMO_SANITIZE
   OR NOT TARGET avimemo_cli OR NOT TARGET dump_fixtures)
  return()
endif()
find_program(AVIMEMO_BASH bash REQUIRED)
set(AVIMEMO_PYVENV ${PROJECT_SOURCE_DIR}/build-pyvenv CACHE PATH
    "The virtual environment of the Python package's tests (scripts/python_venv.sh)")
set(AVIMEMO_SYSTEM_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Debian's Python, which builds the package's wheel")
set(_tests ${PROJECT_SOURCE_DIR}/tests/python)
set(_pytest -m pytest -p no:cacheprovider -q -rs
    --tool=$<TARGET_FILE:avimemo_cli> --dump-fixtures=$<TARGET_FILE:dump_fixtures>)

add_test(NAME python_venv COMMAND ${CMAKE_COMMAND} -E env AVIMEMO_PYVENV=${AVIMEMO_PYVENV}
         ${AVIMEMO_BASH} ${PROJECT_SOURCE_DIR}/scripts/python_venv.sh)
set_tests_properties(python_venv PROPERTIES FIXTURES_SETUP python_venv TIMEOUT 1800)

add_test(NAME python_package
         COMMAND ${AVIMEMO_PYVENV}/bin/python ${_pytest} ${_tests}
                 --ignore=${_tests}/test_wheel.py
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(python_package PROPERTIES FIXTURES_REQUIRED python_venv TIMEOUT 900)

add_test(NAME python_wheel
         COMMAND ${AVIMEMO_SYSTEM_PYTHON} ${_pytest} ${_tests}/test_wheel.py
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(python_wheel PROPERTIES TIMEOUT 1800)

set_tests_properties(python_venv python_package python_wheel PROPERTIES LABELS python)
