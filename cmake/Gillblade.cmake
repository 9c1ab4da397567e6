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
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${M_NAME} INTERFACE ${M_PUBLIC_DEPS})
  endif()
endfunction()

# gb_test(NAME <exe> DIR <folder> DEPS ...): one test executable per folder, each
# GoogleTest case registered with ctest.
function(gb_test)
  cmake_parse_arguments(T "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${T_DIR}/*.cpp")
  if(NOT srcs)
    return()
  endif()
  add_executable(${T_NAME} ${srcs})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} gb_testsupport GTest::gtest GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE GB_CONTENT_DIR="${GB_CONTENT_DIR}"
                                               GB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gb_warnings(${T_NAME})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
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
