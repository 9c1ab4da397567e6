# The deep code reaches for no published service: no `::Instance()` call in the files
# listed below. What they need is handed in (a fish gets it through its MatchContext);
# scene-level managers and the composition root may still use the accessors (see
# docs/ARCHITECTURE.md).
#
#   cmake -DROOT=<source tree> -P cmake/CheckNoInstance.cmake
#
# Prints one line per call ("<file>:<line>: <the line>") and fails when there is any.
# A line that is wholly a `//` comment does not count, so a header may still say what
# a caller used to reach for.

cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P CheckNoInstance.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# The deep code, as globs under ROOT (searched recursively): the one place it is listed.
set(DEEP_CODE
  "game/fish/*"
  "game/match/PlayerController.*"
  "game/screens/UIGamePlay*"
)

set(files "")
foreach(pattern IN LISTS DEEP_CODE)
  file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${pattern}")
  list(APPEND files ${found})
endforeach()
list(FILTER files INCLUDE REGEX "\\.(h|hpp|cpp|inl)$")
list(REMOVE_DUPLICATES files)
list(SORT files)

set(calls 0)
foreach(file IN LISTS files)
  file(READ "${ROOT}/${file}" text)
  set(rest "${text}")
  set(consumed 0)
  while(TRUE)
    string(REGEX MATCH "::[ \t]*Instance[ \t]*\\(" hit "${rest}")
    if(NOT hit)
      break()
    endif()
    string(FIND "${rest}" "${hit}" at)
    # The line of the hit: newlines before it, and its text.
    math(EXPR upto "${consumed} + ${at}")
    string(SUBSTRING "${text}" 0 ${upto} before)
    string(REGEX MATCHALL "\n" newlines "${before}")
    list(LENGTH newlines line)
    math(EXPR line "${line} + 1")
    string(FIND "${before}" "\n" lineStart REVERSE)
    math(EXPR lineStart "${lineStart} + 1")
    string(SUBSTRING "${text}" ${lineStart} -1 fromLine)
    string(FIND "${fromLine}" "\n" lineEnd)
    string(SUBSTRING "${fromLine}" 0 ${lineEnd} lineText)
    string(STRIP "${lineText}" lineText)
    if(NOT lineText MATCHES "^//")
      message("${file}:${line}: ${lineText}")
      math(EXPR calls "${calls} + 1")
    endif()
    # Go on after the hit's line.
    if(lineEnd EQUAL -1)
      break()
    endif()
    math(EXPR consumed "${lineStart} + ${lineEnd} + 1")
    string(SUBSTRING "${text}" ${consumed} -1 rest)
  endwhile()
endforeach()

list(LENGTH files checked)
if(calls GREATER 0)
  message(FATAL_ERROR "${calls} ::Instance() call(s) in the deep code; hand in what it needs instead")
endif()
message(STATUS "no ::Instance() call in the ${checked} files of the deep code (${DEEP_CODE})")
