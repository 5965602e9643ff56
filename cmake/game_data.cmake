# The program reads its game data from the `game` folder beside itself, so the
# build stages a copy of the source tree's game/ there, with the font (which
# comes from Debian, not from the tree), and the install rule lays out the
# same pair. The source tree itself is never written.
set(staged_game "$<TARGET_FILE_DIR:talvane>/game")
set(staged_stamp "${PROJECT_BINARY_DIR}/game_data.stamp")
file(GLOB_RECURSE game_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/game/*")

set(copy_licence)
if(EXISTS "${TALVANE_FONT_LICENSE}")
  set(copy_licence COMMAND ${CMAKE_COMMAND} -E copy "${TALVANE_FONT_LICENSE}"
                           "${staged_game}/assets/fonts/DejaVuSans-LICENSE.txt")
endif()

# Staged afresh whenever a file changes, so a file taken out of the tree does
# not linger in the copy.
add_custom_command(OUTPUT "${staged_stamp}"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${staged_game}"
  COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/game" "${staged_game}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${staged_game}/assets/fonts"
  COMMAND ${CMAKE_COMMAND} -E copy "${TALVANE_FONT_FILE}" "${staged_game}/assets/fonts/DejaVuSans.ttf"
  ${copy_licence}
  COMMAND ${CMAKE_COMMAND} -E touch "${staged_stamp}"
  DEPENDS ${game_files} "${TALVANE_FONT_FILE}"
  COMMENT "Staging the game data beside the program"
  VERBATIM)
add_custom_target(talvane_game_data ALL DEPENDS "${staged_stamp}")
add_dependencies(talvane talvane_game_data)

# `cmake --install <build> --prefix <folder>` gives <folder>/talvane and
# <folder>/game, the layout the program looks for.
install(TARGETS talvane RUNTIME DESTINATION .)
install(DIRECTORY "${staged_game}/" DESTINATION game)

if(TALVANE_BUILD_TESTS)
  # The program as people start it, with no variable to point it anywhere:
  # it must find the staged copy beside itself, load every map and record,
  # play solo in its window and save when the window closes.
  add_test(NAME program_solo_window
    COMMAND "${PROJECT_SOURCE_DIR}/tests/program/solo_window.sh" $<TARGET_FILE:talvane>)
  set_tests_properties(program_solo_window PROPERTIES
    LABELS "play-boot" SKIP_RETURN_CODE 77 ENVIRONMENT_MODIFICATION "TALVANE_GAME_DIR=unset:")
endif()
