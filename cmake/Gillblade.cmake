# Build helpers shared by every module.
#
# A module is one folder of sources compiled into one static library. Sources are
# globbed, so adding a .cpp file to a module needs no CMake edit.

function(gb_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)  # GCC's spelling; clang has no "local" form
  endif()
  # GCC 12 reports std::string concatenation inside libstdc++ as overlapping memcpy at
  # -O2 and up (GCC bug 105329): noise from the standard library, not from our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
endfunction()

# Precompiled headers: the standard library, fmt and nlohmann-json (and GoogleTest for
# the tests) are parsed once per build instead of once per batch, which saves a tenth or
# so of each compile (most of a debug compile is code generation, see the unity build
# below). They are precompiled twice, for the libraries and for the tests, in two carrier
# targets that every module and test reuses (REUSE_FROM), so the flags that must match
# (sanitizers, standard, debug info, warnings) are the build's global ones. Only library
# headers go in, never the project's own, so editing the game never rebuilds them. The
# fuzz build (its own per-file sanitizer flags) goes without, and so does the browser
# build: clang stamps its precompiled header with the time it was made, so ccache would
# miss every compile that reads it, and a warm cache is worth more there.
option(GB_PCH "Precompile the heavy library headers" ON)
set(GB_PCH_ON OFF)
if(GB_PCH AND NOT GB_FUZZ AND NOT EMSCRIPTEN)
  set(GB_PCH_ON ON)
endif()
set(GB_PCH_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstring> <deque> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <set> <span> <sstream> <string> <string_view>
    <unordered_map> <unordered_set> <utility> <variant> <vector>
    <nlohmann/json.hpp> <spdlog/fmt/fmt.h>)

# Unity builds: each module's files are compiled in batches of eight, one translation
# unit per batch. A debug build spends most of its time generating the same inline and
# template code (json, fmt, GoogleTest, our headers) once per file; per batch it is
# generated once, which more than halves the build's CPU time. The price: names with
# internal linkage (anonymous namespaces, statics) must differ between the files of a
# folder, and a file may lean on an include of a neighbour without noticing. A clash
# shows as a redefinition error; give one of the two a more specific name.
# scripts/test.sh and scripts/web.sh fall back to -DGB_UNITY=OFF, saying so, when a
# batch does not compile, so a clash slows the run down instead of failing it.
# The panels' folders stay file by file: each panel keeps its own small helpers
# (SetShown, kWhite, Catalogue...) under the same names, and new panels arrive often.
option(GB_UNITY "Compile each module in batches of files (unity build)" ON)
set(GB_UNITY_SKIP gb_game_screens gb_game_devpanel gb_game_panels test_game_screens)
set(GB_UNITY_ON OFF)
if(GB_UNITY AND NOT GB_FUZZ)
  set(GB_UNITY_ON ON)
endif()

function(gb_batched target)
  if(GB_UNITY_ON AND NOT target IN_LIST GB_UNITY_SKIP)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC takes a batched .cpp for a header and then warns about every coroutine
      # frame of a local type ("has a field ... whose type has no linkage").
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(GB_PCH_ON)
    target_precompile_headers(${target} REUSE_FROM ${ARGN})
  endif()
endfunction()

# gb_pch_carrier(<target> [TEST]): the target whose precompiled header others reuse.
function(gb_pch_carrier name)
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/${name}.cpp" CONTENT "// Carries the precompiled headers.\n")
  add_library(${name} STATIC "${PROJECT_BINARY_DIR}/${name}.cpp")
  target_link_libraries(${name} PUBLIC spdlog::spdlog nlohmann_json::nlohmann_json)
  gb_warnings(${name})  # -Wpedantic changes predefined macros: it must match the users
  set(headers ${GB_PCH_HEADERS})
  if(ARGN STREQUAL "TEST")
    target_link_libraries(${name} PUBLIC GTest::gtest GTest::gmock)
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

if(GB_PCH_ON)
  gb_pch_carrier(gb_pch)
  if(GB_BUILD_TESTS)
    gb_pch_carrier(gb_pch_test TEST)
  endif()
endif()

# gb_module(NAME <target> DIRS <folder>... [FLAT] [EXCLUDE <file>...] [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# FLAT: only the folder's own files; its subfolders are modules of their own.
# EXCLUDE names files (relative to the source root) another backend replaces.
function(gb_module)
  cmake_parse_arguments(M "FLAT" "NAME" "DIRS;EXCLUDE;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS M_DIRS)
    if(M_FLAT)
      file(GLOB more CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${d}/*.cpp")
    else()
      file(GLOB_RECURSE more CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${d}/*.cpp")
    endif()
    list(APPEND srcs ${more})
  endforeach()
  foreach(f IN LISTS M_EXCLUDE)
    list(REMOVE_ITEM srcs "${PROJECT_SOURCE_DIR}/${f}")
  endforeach()
  if(srcs)
    add_library(${M_NAME} STATIC ${srcs})
    target_include_directories(${M_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${M_NAME} PUBLIC ${M_PUBLIC_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    gb_warnings(${M_NAME})
    gb_batched(${M_NAME} gb_pch)
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${M_NAME} INTERFACE ${M_PUBLIC_DEPS})
  endif()
endfunction()

# gb_test(NAME <exe> DIRS <folder>... [TIMEOUT <seconds>] DEPS ...): one test
# executable for the test folders given, each GoogleTest case registered with ctest.
# tests/ mirrors the source tree folder by folder, but a folder is not an executable of
# its own: linking the game into a test binary is the slow part of a build, so the
# folders of one floor group share one binary. Every source a gb_test takes is noted,
# so gb_test_sources_all_claimed can name a test file no executable compiles.
function(gb_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS T_DIRS)
    file(GLOB_RECURSE more CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${d}/*.cpp")
    list(APPEND srcs ${more})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY GB_TEST_SOURCES ${srcs})
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} gb_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE GB_CONTENT_DIR="${GB_CONTENT_DIR}"
                                               GB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gb_warnings(${T_NAME})
  gb_batched(${T_NAME} gb_pch_test)
  # TIMEOUT: seconds each case of the suite may take (ctest's default otherwise).
  set(timeout)
  if(T_TIMEOUT)
    set(timeout TIMEOUT ${T_TIMEOUT})
  endif()
  # The timeout goes before the environment: the environment's list reaches
  # set_tests_properties as separate words, which would pair a later property wrongly.
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ${timeout} ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# gb_test_sources_all_claimed(<folder> [EXCEPT <folder>...]): fails the configure step
# when a .cpp below <folder> belongs to no gb_test (a file moved or merged into a folder
# no executable lists would otherwise silently stop running). EXCEPT names folders
# whose sources are built another way (support libraries, fixture trees).
function(gb_test_sources_all_claimed root)
  cmake_parse_arguments(C "" "" "EXCEPT" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${root}/*.cpp")
  get_property(claimed GLOBAL PROPERTY GB_TEST_SOURCES)
  set(orphans)
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${f}")
    set(skip OFF)
    foreach(e IN LISTS C_EXCEPT)
      if(rel MATCHES "^${e}/")
        set(skip ON)
      endif()
    endforeach()
    if(NOT skip AND NOT f IN_LIST claimed)
      list(APPEND orphans "${rel}")
    endif()
  endforeach()
  if(orphans)
    list(JOIN orphans "\n  " text)
    message(FATAL_ERROR "These test sources belong to no test executable (give their folder to a gb_test "
                        "in tests/CMakeLists.txt):\n  ${text}")
  endif()
endfunction()

function(gb_bench)
  cmake_parse_arguments(B "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${B_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${B_NAME} ${srcs})
  target_link_libraries(${B_NAME} PRIVATE ${B_DEPS} benchmark::benchmark)
  target_compile_definitions(${B_NAME} PRIVATE GB_CONTENT_DIR="${GB_CONTENT_DIR}")
  gb_warnings(${B_NAME})
endfunction()
