# The release packages as their users get them: scripts/package.sh makes the
# two zips and the Linux tarball from the trees scripts/test.sh built, and
# tests/host/package_consumers.sh unpacks each and builds and runs a small
# caller against it (find_package and pkg-config on Linux; mingw-w64 and
# lld-link for the zips, run under Wine).  Registered when both Windows
# trees are given (cmake/WineTests.cmake), from the native tree.

if(WIN32 OR NOT AVIMEMO_WIN32_DIR OR NOT AVIMEMO_WIN64_DIR)
  return()
endif()
get_filename_component(_win32_dir "${AVIMEMO_WIN32_DIR}" ABSOLUTE)
get_filename_component(_win64_dir "${AVIMEMO_WIN64_DIR}" ABSOLUTE)
set(_packages ${CMAKE_CURRENT_BINARY_DIR}/packages)
set(_sample ${PROJECT_SOURCE_DIR}/samples/sample.avi)
set(_consumers ${PROJECT_SOURCE_DIR}/tests/host/package_consumers.sh)
set(_wine_dir ${CMAKE_CURRENT_BINARY_DIR}/wine-host)
set(_name avimemo-${PROJECT_VERSION})

add_test(NAME package_make
  COMMAND ${AVIMEMO_BASH} ${PROJECT_SOURCE_DIR}/scripts/package.sh --no-build --out ${_packages}
          --native ${CMAKE_CURRENT_BINARY_DIR} --win32 ${_win32_dir} --win64 ${_win64_dir})
add_test(NAME package_linux
  COMMAND ${AVIMEMO_BASH} ${_consumers} linux
          ${_packages}/${_name}-linux-${CMAKE_HOST_SYSTEM_PROCESSOR}.tar.gz ${_sample}
          ${_packages}/linux)
add_test(NAME package_win32
  COMMAND ${AVIMEMO_BASH} ${_consumers} win32 ${_packages}/${_name}-win32.zip ${_sample}
          ${_packages}/win32 ${_wine_dir}/prefix)
add_test(NAME package_win64
  COMMAND ${AVIMEMO_BASH} ${_consumers} win64 ${_packages}/${_name}-win64.zip ${_sample}
          ${_packages}/win64 ${_wine_dir}/prefix_win64)

set_tests_properties(package_make PROPERTIES FIXTURES_SETUP avimemo_packages TIMEOUT 300)
set_tests_properties(package_linux PROPERTIES FIXTURES_REQUIRED avimemo_packages TIMEOUT 300
                                              LABELS "package")
set_tests_properties(package_win32 PROPERTIES
  FIXTURES_REQUIRED "avimemo_packages;wine_prefix" TIMEOUT 300 LABELS "package;wine")
set_tests_properties(package_win64 PROPERTIES
  FIXTURES_REQUIRED "avimemo_packages;wine_prefix_win64" TIMEOUT 300 LABELS "package;wine")
