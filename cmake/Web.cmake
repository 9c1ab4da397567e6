# The browser build's dependencies: the libraries scripts/web-deps.sh built with
# emscripten from Debian's source packages, under GB_WEB_PREFIX, and header-only
# libraries from the links in its include folder. Stands in for Dependencies.cmake
# when the toolchain is emscripten's; the targets keep the names the modules use.
set(GB_WEB_PREFIX "" CACHE PATH "Prefix of the web libraries (printed by scripts/web-deps.sh)")
if(NOT EXISTS "${GB_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "GB_WEB_PREFIX must name the folder scripts/web-deps.sh built (got '${GB_WEB_PREFIX}')")
endif()
list(APPEND CMAKE_PREFIX_PATH "${GB_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${GB_WEB_PREFIX}")

# The engine runs on the page's main thread; there is no thread library to link.
add_library(Threads::Threads INTERFACE IMPORTED)

# Only ours: emscripten's sysroot has an SDL2 config of its own that asks for its
# downloadable port.
set(_web_cmake PATHS "${GB_WEB_PREFIX}/lib/cmake" NO_DEFAULT_PATH)
find_package(SDL2 REQUIRED CONFIG ${_web_cmake})
find_package(SDL2_ttf REQUIRED CONFIG ${_web_cmake})
find_package(SDL2_mixer REQUIRED CONFIG ${_web_cmake})
find_package(SDL2_image REQUIRED CONFIG ${_web_cmake})
find_package(box2d 2.4 REQUIRED CONFIG ${_web_cmake})
foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

add_library(gb_web_headers INTERFACE)
target_include_directories(gb_web_headers SYSTEM INTERFACE "${GB_WEB_PREFIX}/include")
add_library(nlohmann_json::nlohmann_json ALIAS gb_web_headers)
add_library(CLI11::CLI11 ALIAS gb_web_headers)
add_library(gb_web_stb INTERFACE)
target_include_directories(gb_web_stb SYSTEM INTERFACE "${GB_WEB_PREFIX}/include/stb")
add_library(PkgConfig::STB ALIAS gb_web_stb)
add_library(gb_web_spdlog INTERFACE)
target_link_libraries(gb_web_spdlog INTERFACE gb_web_headers)
target_compile_definitions(gb_web_spdlog INTERFACE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID)
add_library(spdlog::spdlog ALIAS gb_web_spdlog)
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${GB_WEB_PREFIX}/lib/libsqlite3.a"
                                                 INTERFACE_INCLUDE_DIRECTORIES "${GB_WEB_PREFIX}/include")
add_library(ZLIB::ZLIB STATIC IMPORTED)
set_target_properties(ZLIB::ZLIB PROPERTIES IMPORTED_LOCATION "${GB_WEB_PREFIX}/lib/libz.a"
                                            INTERFACE_INCLUDE_DIRECTORIES "${GB_WEB_PREFIX}/include")

# Exceptions are off by default in emscripten; the game's loaders use them. JS-based
# exceptions rather than wasm ones: the frame loop's hand-over to the browser unwinds
# with a JS exception, which must not run C++ destructors on the way (engine/web/).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(GB_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(GB_BUILD_BENCH OFF CACHE BOOL "" FORCE)
add_compile_options(-Wno-deprecated-experimental-coroutine)  # the libc++ 13 fallback of engine/core/Compat.h
