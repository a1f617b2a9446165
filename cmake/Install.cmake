# What `cmake --install` puts where, as a distribution lays a library out
# (GNUInstallDirs; CMAKE_INSTALL_LIBDIR and the others may be set), and so
# what the release packages hold (scripts/package.sh):
#   include/avimemo.h, include/avimemo_read.h
#   lib/    libavimemo.so and libavimemo_read.so with their SONAME links, or
#           on Windows the import libraries libavimemo.dll.a and avimemo.lib
#           and avimemo.def, and the same of avimemo_read;
#           lib/pkgconfig/avimemo.pc and avimemo_read.pc, lib/cmake/avimemo/
#           (find_package(avimemo): avimemo::avimemo, avimemo::avimemo_read)
#   bin/    avimemo (the tool); on Windows avimemo.dll and avimemo_read.dll,
#           stripped, each with its debug information in NAME.dll.debug
#           beside it
#   share/doc/avimemo/   README.md, LICENSE and the manuals of docs/
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS avimemo avimemo_read EXPORT avimemoTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/src/api/avimemo.h ${PROJECT_SOURCE_DIR}/src/abi/avimemo_read.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET avimemo_cli)
  install(TARGETS avimemo_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's links into docs/ stay right beside it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(WIN32)
  install(FILES $<TARGET_PROPERTY:avimemo,AVIMEMO_MSVC_IMPORT_LIB> ${PROJECT_SOURCE_DIR}/src/api/avimemo.def
                $<TARGET_PROPERTY:avimemo_read,AVIMEMO_MSVC_IMPORT_LIB>
                ${PROJECT_SOURCE_DIR}/src/abi/avimemo_read.def
          DESTINATION ${CMAKE_INSTALL_LIBDIR})
  # The shipped DLLs carry no debug information; a debugger finds it in
  # NAME.dll.debug through the DLL's debug link.
  find_program(AVIMEMO_OBJCOPY NAMES ${CMAKE_OBJCOPY} REQUIRED)
  foreach(_name avimemo avimemo_read)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
      set(_dll "${CMAKE_INSTALL_BINDIR}/${_name}.dll")
    else()
      set(_dll "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${_name}.dll")
    endif()
    install(CODE "
      set(dll \"${_dll}\")
      execute_process(COMMAND \"${AVIMEMO_OBJCOPY}\" --only-keep-debug \"\${dll}\" \"\${dll}.debug\"
                      COMMAND_ERROR_IS_FATAL ANY)
      execute_process(COMMAND \"${AVIMEMO_OBJCOPY}\" --strip-debug --strip-unneeded
                              \"--add-gnu-debuglink=\${dll}.debug\" \"\${dll}\"
                      COMMAND_ERROR_IS_FATAL ANY)")
  endforeach()
endif()

# The pkg-config file finds the prefix from where it lies (${pcfiledir}), so
# that a package can be unpacked anywhere; directories given as absolute
# paths are written as they are.
set(_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${_pc_dir}")
  set(AVIMEMO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH _up "/prefix/${_pc_dir}" "/prefix")
  string(REGEX REPLACE "/$" "" _up "${_up}")
  set(AVIMEMO_PC_PREFIX "\${pcfiledir}/${_up}")
endif()
foreach(_kind INCLUDEDIR LIBDIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${_kind}}")
    set(AVIMEMO_PC_${_kind} "${CMAKE_INSTALL_${_kind}}")
  else()
    set(AVIMEMO_PC_${_kind} "\${prefix}/${CMAKE_INSTALL_${_kind}}")
  endif()
endforeach()
foreach(_pc avimemo avimemo_read)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${_pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${_pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${_pc}.pc DESTINATION ${_pc_dir})
endforeach()

set(_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/avimemo)
install(EXPORT avimemoTargets NAMESPACE avimemo:: DESTINATION ${_cmake_dir})
configure_file(${CMAKE_CURRENT_LIST_DIR}/avimemoConfig.cmake.in
               ${CMAKE_CURRENT_BINARY_DIR}/avimemoConfig.cmake COPYONLY)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/avimemoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/avimemoConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/avimemoConfigVersion.cmake
        DESTINATION ${_cmake_dir})
