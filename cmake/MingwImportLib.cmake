# Rewrites the import library of a DLL whose .def file lists standard-call
# (stdcall) functions under their plain names.
#
# ld links such a DLL correctly (--kill-at, --enable-stdcall-fixup: the DLL
# exports the plain names), but the import library it writes beside it then
# holds the plain symbols too (_Name), while a caller compiled against a
# header that declares the functions __stdcall asks for _Name@N.  dlltool,
# given a .def with the decorated names and --kill-at, writes the library a
# caller needs: decorated symbols that import the plain names.
#
# The @N suffixes are taken from the object files of the DLL, so the .def
# stays the one list of names and ordinals.
#
#   cmake -DNM=... -DDLLTOOL=... -DDEF=x.def -DOBJECT_LIST=objects.txt
#         -DDLL_NAME=x.dll -DOUT=x.lib -DWORK_DEF=x-decorated.def
#         -P MingwImportLib.cmake

foreach(var NM DLLTOOL DEF OBJECT_LIST DLL_NAME OUT WORK_DEF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MingwImportLib: ${var} is not set")
  endif()
endforeach()

file(STRINGS "${OBJECT_LIST}" objects)
execute_process(COMMAND "${NM}" -g --defined-only ${objects}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "MingwImportLib: ${NM} failed (${rc})")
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
    message(FATAL_ERROR "MingwImportLib: cannot read export line '${line}' of ${DEF}")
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
  message(FATAL_ERROR "MingwImportLib: no exports found in ${DEF}")
endif()

file(WRITE "${WORK_DEF}" "${out}")
# Run beside the output: dlltool names the library's internal symbols after
# the path it is given, which then does not depend on the build directory.
get_filename_component(out_dir "${OUT}" DIRECTORY)
get_filename_component(out_name "${OUT}" NAME)
execute_process(COMMAND "${DLLTOOL}" --kill-at -d "${WORK_DEF}" -D "${DLL_NAME}" -l "${out_name}"
                WORKING_DIRECTORY "${out_dir}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "MingwImportLib: ${DLLTOOL} failed (${rc})")
endif()
