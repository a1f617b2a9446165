# What `cmake --install` puts where, and so what the release packages hold
# (scripts/package.sh):
#   include/avimemo.h
#   lib/    libavimemo.so with its SONAME links, or on Windows the import
#           libraries libavimemo.dll.a and avimemo.lib and avimemo.def;
#           lib/pkgconfig/avimemo.pc, lib/cmake/avimemo/ (find_package)
#   bin/    avimemo (the tool); on Windows avimemo.dll, stripped, with its
#           debug information in avimemo.dll.debug beside it
#   README.md, LICENSE
include(CMakePackageConfigHelpers)

install(TARGETS avimemo EXPORT avimemoTargets
  RUNTIME DESTINATION bin
  LIBRARY DESTINATION lib
  ARCHIVE DESTINATION lib)
install(FILES ${PROJECT_SOURCE_DIR}/src/api/avimemo.h DESTINATION include)
if(TARGET avimemo_cli)
  install(TARGETS avimemo_cli RUNTIME DESTINATION bin)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)

if(WIN32)
  install(FILES ${AVIMEMO_MSVC_IMPORT_LIB} ${PROJECT_SOURCE_DIR}/src/api/avimemo.def
          DESTINATION lib)
  # The shipped DLL carries no debug information; a debugger finds it in
  # avimemo.dll.debug through the DLL's debug link.
  find_program(AVIMEMO_OBJCOPY NAMES ${CMAKE_OBJCOPY} REQUIRED)
  install(CODE "
    set(dll \"\${CMAKE_INSTALL_PREFIX}/bin/avimemo.dll\")
    execute_process(COMMAND \"${AVIMEMO_OBJCOPY}\" --only-keep-debug \"\${dll}\" \"\${dll}.debug\"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${AVIMEMO_OBJCOPY}\" --strip-debug --strip-unneeded
                            \"--add-gnu-debuglink=\${dll}.debug\" \"\${dll}\"
                    COMMAND_ERROR_IS_FATAL ANY)")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/avimemo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/avimemo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/avimemo.pc DESTINATION lib/pkgconfig)

install(EXPORT avimemoTargets NAMESPACE avimemo:: DESTINATION lib/cmake/avimemo)
configure_file(${CMAKE_CURRENT_LIST_DIR}/avimemoConfig.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/avimemoConfig.cmake COPYONLY)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/avimemoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/avimemoConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/avimemoConfigVersion.cmake
        DESTINATION lib/cmake/avimemo)
