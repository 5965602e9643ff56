# One static library per source folder, so that a folder builds and tests on
# its own. A folder without sources yet becomes an interface library.
# The SDL-facing sources of a core folder sit in its sdl/ sub-folder and are
# left out of that folder's library; the client library names them in
# SDL_DIRS (input/sdl, audio/sdl).
function(talvane_area target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;SDL_DIRS" ${ARGN})
  set(base "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
  file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE "${base}" "${base}/*.cpp")
  # Matched inside the folder only, so a checkout under some ".../sdl/" path still builds.
  list(FILTER found EXCLUDE REGEX "^(.*/)?sdl/")
  list(TRANSFORM found PREPEND "${base}/")
  set(sources ${found})
  foreach(sdl_dir ${ARG_SDL_DIRS})
    file(GLOB_RECURSE sdl_sources CONFIGURE_DEPENDS "${sdl_dir}/*.cpp")
    list(APPEND sources ${sdl_sources})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# A folder of tests becomes one binary; each test is registered with CTest
# under one label naming the layer and the area ("rules-housing"), so that
# `ctest -L rules` and `ctest -L housing` both select it (-L is a pattern).
function(talvane_tests target dir label)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} talvane_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    TALVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TALVANE_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    TALVANE_FONT_FILE="${TALVANE_FONT_FILE}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${label}" ENVIRONMENT "${TALVANE_TEST_GAME_DIR}"
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}")
endfunction()

# Tests read the game data of the source tree, wherever the build folder is:
# a test that found its data next to the binary would pass on a stale copy.
set(TALVANE_TEST_GAME_DIR "TALVANE_GAME_DIR=${PROJECT_SOURCE_DIR}/game")

# Hands the source tree's game folder to tests added by hand with add_test
# (the tools' own tests); call it in the folder that added them.
function(talvane_test_game_dir)
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "${TALVANE_TEST_GAME_DIR}")
endfunction()
