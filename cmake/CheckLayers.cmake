# The layering check: every `#include "..."` of every source file under the listed
# folders must stay on its floor (cmake/Floors.txt), and outside headers are used only
# where the file says.
#
#   cmake -DROOT=<source tree> [-DFLOORS=<floors file>] -P cmake/CheckLayers.cmake
#
# Prints one line per broken arrow ("<file>:<line>: <folder> may not include <header>
# (<its folder>)") and fails when there is any; prints the floors it checked otherwise.

cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> [-DFLOORS=<file>] -P CheckLayers.cmake")
endif()
if(NOT FLOORS)
  set(FLOORS "${ROOT}/cmake/Floors.txt")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/Floors.cmake")
gb_read_floors("${FLOORS}")

# What each folder may reach: its own arrows and everything they reach (the list is
# in floor order, so the folders below are done first).
foreach(folder IN LISTS GB_FLOORS_FOLDERS)
  gb_floor_key("${folder}" key)
  set(reach ${GB_FLOORS_DEPS_${key}})
  foreach(dep IN LISTS GB_FLOORS_DEPS_${key})
    gb_floor_key("${dep}" dkey)
    list(APPEND reach ${REACH_${dkey}})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set(REACH_${key} ${reach})
endforeach()

# The listed folder a path belongs to: the longest listed prefix of its folder.
function(owner_of path out)
  get_filename_component(dir "${path}" DIRECTORY)
  set(best "")
  foreach(folder IN LISTS GB_FLOORS_FOLDERS)
    string(LENGTH "${folder}" n)
    string(LENGTH "${best}" bn)
    if((dir STREQUAL folder OR dir MATCHES "^${folder}/") AND n GREATER bn)
      set(best "${folder}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(files)
foreach(folder IN LISTS GB_FLOORS_FOLDERS)
  file(GLOB_RECURSE more RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND files ${more})
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)

set(broken 0)

# A floor nested inside another listed folder is drawn by the tree as part of it. That
# is honest only while everything that reaches the inner floor also reaches the outer
# one (app/commands, used by app alone); otherwise the tree shows an arrow running back
# up (game/fish into game/match/arena while game/match includes game/fish), and the
# floor needs a sibling folder of its own.
foreach(inner IN LISTS GB_FLOORS_FOLDERS)
  foreach(outer IN LISTS GB_FLOORS_FOLDERS)
    if(NOT inner MATCHES "^${outer}/")
      continue()
    endif()
    gb_floor_key("${outer}" okey)
    foreach(user IN LISTS GB_FLOORS_FOLDERS)
      gb_floor_key("${user}" ukey)
      if(user STREQUAL outer OR user MATCHES "^${outer}/")
        continue()
      endif()
      if(inner IN_LIST REACH_${ukey} AND NOT outer IN_LIST REACH_${ukey})
        message("${FLOORS}: ${inner} sits inside ${outer}, but ${user} reaches it without reaching ${outer}: give the floor a sibling folder")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(f IN LISTS files)
  owner_of("${f}" from)
  gb_floor_key("${from}" fkey)
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  file(READ "${ROOT}/${f}" text)
  foreach(line IN LISTS lines)
    # The line number: newlines before the line's first occurrence, plus one.
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks lineNo)
    math(EXPR lineNo "${lineNo} + 1")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      owner_of("${header}" to)
      if(to STREQUAL "" OR to STREQUAL from)
        continue()  # not one of ours (a test header, a library's), or its own folder
      endif()
      if(NOT to IN_LIST REACH_${fkey})
        message("${f}:${lineNo}: ${from} may not include ${header} (${to})")
        math(EXPR broken "${broken} + 1")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      set(i 0)
      foreach(prefix IN LISTS GB_FLOORS_EXTERNALS)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0 AND NOT from IN_LIST GB_FLOORS_EXT_${i})
          message("${f}:${lineNo}: ${from} may not include <${header}> (only ${GB_FLOORS_EXT_${i}})")
          math(EXPR broken "${broken} + 1")
        endif()
        math(EXPR i "${i} + 1")
      endforeach()
    endif()
  endforeach()
endforeach()

list(LENGTH files count)
if(broken GREATER 0)
  message(FATAL_ERROR "${broken} include(s) or folder(s) break the floors of ${FLOORS}")
endif()
message("Layering: ${count} files keep to the floors of ${FLOORS}")
