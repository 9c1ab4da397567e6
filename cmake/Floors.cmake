# Reads cmake/Floors.txt (see its header) into:
#   GB_FLOORS_FOLDERS         the folders, in file order
#   GB_FLOORS_DEPS_<key>      the folders a folder may include directly
#   GB_FLOORS_EXTERNALS       outside header prefixes
#   GB_FLOORS_EXT_<i>         the folder that may use GB_FLOORS_EXTERNALS[i]
# where <key> is the folder with '/' turned into '_'. Used by the build and by the
# layering check, so both follow the same arrows.

function(gb_floor_key folder out)
  string(REPLACE "/" "_" key "${folder}")
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

macro(gb_read_floors file)
  set(GB_FLOORS_FOLDERS)
  set(GB_FLOORS_EXTERNALS)
  file(STRINGS "${file}" _gb_floor_lines)
  set(_gb_ext_index 0)
  foreach(_line IN LISTS _gb_floor_lines)
    string(STRIP "${_line}" _line)
    if(_line STREQUAL "" OR _line MATCHES "^#")
      continue()
    endif()
    if(NOT _line MATCHES "^([^:]+):(.*)$")
      message(FATAL_ERROR "${file}: not a `folder: folders` line: ${_line}")
    endif()
    string(STRIP "${CMAKE_MATCH_1}" _folder)
    string(STRIP "${CMAKE_MATCH_2}" _deps)
    separate_arguments(_deps UNIX_COMMAND "${_deps}")
    if(_folder MATCHES "^<")
      string(SUBSTRING "${_folder}" 1 -1 _prefix)
      list(APPEND GB_FLOORS_EXTERNALS "${_prefix}")
      set(GB_FLOORS_EXT_${_gb_ext_index} "${_deps}")
      math(EXPR _gb_ext_index "${_gb_ext_index} + 1")
      continue()
    endif()
    gb_floor_key("${_folder}" _key)
    foreach(_d IN LISTS _deps)
      if(NOT _d IN_LIST GB_FLOORS_FOLDERS)
        message(FATAL_ERROR "${file}: ${_folder} is given ${_d}, which is not listed above it")
      endif()
    endforeach()
    list(APPEND GB_FLOORS_FOLDERS "${_folder}")
    set(GB_FLOORS_DEPS_${_key} "${_deps}")
  endforeach()
endmacro()
