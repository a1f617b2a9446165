# Writes the import libraries of a DLL whose .def file lists standard-call
# (stdcall) functions under their plain names.
#
# ld links such a DLL correctly (--kill-at, --enable-stdcall-fixup: the DLL
# exports the plain names), but the import library it writes beside it then
# holds the plain symbols too (_Name), while a caller compiled against a
# header that declares the functions __stdcall asks for _Name@N.  Given a
# .def with the decorated names, GNU dlltool (--kill-at) and llvm-dlltool
# (-k) write the libraries a caller needs, in the GNU and in Microsoft's
# format: decorated symbols that import the plain names.  On x86_64 nothing
# is decorated and the .def keeps the plain names.
#
# The @N suffixes are taken from the object files of the DLL, so the .def
# stays the one list of names and ordinals.
#
#   cmake -DNM=... -DDLLTOOL=... -DLLVM_DLLTOOL=... -DLLVM_MACHINE=i386
#         -DDEF=x.def -DOBJECT_LIST=objects.txt -DDLL_NAME=x.dll
#         -DOUT=libx.dll.a -DMSVC_OUT=x.lib -DWORK_DEF=x-decorated.def
#         -P ImportLibs.cmake

foreach(var NM DLLTOOL LLVM_DLLTOOL LLVM_MACHINE DEF OBJECT_LIST DLL_NAME OUT MSVC_OUT WORK_DEF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ImportLibs: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${OBJECT_LIST}" objects)
execute_process(COMMAND "${NM}" -g --defined-only ${objects}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ImportLibs: ${NM} failed (${rc})")
endif()

file(STRINGS "${DEF}" def_lines)
set(in_exports FALSE)
set(out "LIBRARY ${DLL_NAME}\nEXPORTS\n")
set(count 0)
foreach(line IN LISTS def_lines)
  string(REGEX REPLACE ";.*$" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^EXPORTS")
    set(in_exports TRUE)
    continue()
  endif()
  if(NOT in_exports OR line MATCHES "^(LIBRARY|NAME|DESCRIPTION|VERSION|HEAPSIZE|STACKSIZE|SECTIONS)( |$)")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+(@[0-9]+.*)$")
    message(FATAL_ERROR "ImportLibs: cannot read export line '${line}' of ${DEF}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(rest "${CMAKE_MATCH_2}")
  # A stdcall function of the objects shows as "_Name@N"; anything else keeps
  # its plain name.
  if(symbols MATCHES "[ \t]T _${name}@([0-9]+)\n")
    set(name "${name}@${CMAKE_MATCH_1}")
  endif()
  string(APPEND out "    ${name} ${rest}\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "ImportLibs: no exports found in ${DEF}")
endif()

file(WRITE "${WORK_DEF}" "${out}")
# Run beside the output: dlltool names the library's internal symbols after
# the path it is given, which then does not depend on the build directory.
get_filename_component(out_dir "${OUT}" DIRECTORY)
get_filename_component(out_name "${OUT}" NAME)
execute_process(COMMAND "${DLLTOOL}" --kill-at -d "${WORK_DEF}" -D "${DLL_NAME}" -l "${out_name}"
                WORKING_DIRECTORY "${out_dir}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ImportLibs: ${DLLTOOL} failed (${rc})")
endif()

execute_process(COMMAND "${LLVM_DLLTOOL}" -m "${LLVM_MACHINE}" -k -d "${WORK_DEF}"
                        -D "${DLL_NAME}" -l "${MSVC_OUT}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ImportLibs: ${LLVM_DLLTOOL} failed (${rc})")
endif()
