# Every dependency comes from Debian's packages (scripts/bootstrap installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(CURL REQUIRED)

pkg_check_modules(PHYSFS REQUIRED IMPORTED_TARGET physfs)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)

# Client-only libraries: only talvane_engine_sdl may link these.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)

# The game's font is Debian's DejaVu Sans (fonts-dejavu-core): the build
# stages it with its licence into the game data beside the program, so the
# renderer reads it by game path like every other asset without the project
# carrying a copy.
set(TALVANE_FONT_DIR "/usr/share/fonts/truetype/dejavu")
set(TALVANE_FONT_FILE "${TALVANE_FONT_DIR}/DejaVuSans.ttf")
set(TALVANE_FONT_LICENSE "/usr/share/doc/fonts-dejavu-core/copyright")
if(NOT EXISTS "${TALVANE_FONT_FILE}")
  message(FATAL_ERROR "${TALVANE_FONT_FILE} is missing: run scripts/bootstrap (fonts-dejavu-core)")
endif()

if(TALVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TALVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
