# Precompiled headers: the headers nearly every file of a target includes, parsed once per
# target instead of once per file. TARVEX_PCH=OFF (or a compiler without them) builds
# without. Each function takes target names and skips a name that is no target in this
# configuration, so one call can name the libraries of every configuration.
option(TARVEX_PCH "precompile the engine's face and the test frameworks' headers" ON)

# The standard library and the engine's face (platform/engine.h and what it includes):
# for the engine, the game and everything that links them.
set(TARVEX_PCH_ENGINE <algorithm> <cstdint> <functional> <map> <memory> <optional> <string>
    <string_view> <unordered_map> <utility> <vector> <fmt/format.h> <glm/glm.hpp>
    "${CMAKE_SOURCE_DIR}/src/platform/engine.h")

function(tarvex_precompile_engine_face)
  if(NOT TARVEX_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${TARVEX_PCH_ENGINE})
      tarvex_pch_warnings(${target})
    endif()
  endforeach()
endfunction()

# The host's face (platform/engine_host.h, nlohmann/json) beside the engine's: for the app,
# the backends, tools and tests, which may include it.
function(tarvex_precompile_host_face)
  if(NOT TARVEX_PCH)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${TARVEX_PCH_ENGINE} <nlohmann/json.hpp>
                                "${CMAKE_SOURCE_DIR}/src/platform/engine_host.h")
      tarvex_pch_warnings(${target})
    endif()
  endforeach()
endfunction()

# The libraries (the engine and the game) take the engine's face too (TARVEX_PCH_LIBRARIES).
option(TARVEX_PCH_LIBRARIES "precompile the engine's face for the libraries too" ON)
function(tarvex_precompile_libraries)
  if(TARVEX_PCH_LIBRARIES)
    tarvex_precompile_engine_face(${ARGN})
  endif()
endfunction()

# Test programs: the host's face and GoogleTest (with GoogleMock when WITH_GMOCK is given).
function(tarvex_precompile_tests)
  cmake_parse_arguments(PARSE_ARGV 0 arg "WITH_GMOCK" "" "")
  if(NOT TARVEX_PCH)
    return()
  endif()
  set(test_headers <gtest/gtest.h>)
  if(arg_WITH_GMOCK)
    list(APPEND test_headers <gmock/gmock.h>)
  endif()
  foreach(target IN LISTS arg_UNPARSED_ARGUMENTS)
    if(TARGET ${target})
      target_precompile_headers(${target} PRIVATE ${TARVEX_PCH_ENGINE} <nlohmann/json.hpp>
                                "${CMAKE_SOURCE_DIR}/src/platform/engine_host.h" ${test_headers})
      tarvex_pch_warnings(${target})
    endif()
  endforeach()
endfunction()

# With the standard library read from a precompiled header, GCC 12 no longer treats the
# inlined std::string concatenation (operator+ of a temporary and a literal) as the library's
# own code and reports false -Warray-bounds, -Wstringop-overflow and -Wstringop-overread there
# (GCC bug 105651), which -Werror makes an error in whichever file happens to concatenate.
# Targets with precompiled headers leave those checks to GCC 13 and later and to the builds
# without them.
function(tarvex_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
endfunction()
