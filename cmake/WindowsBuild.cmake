# The Windows build (cmake/windows-toolchain.cmake): the resource compiler,
# FreeType and libpng
# built from Debian's sources when they are not there yet, and Wine, in
# prefixes of this build tree's own, for the programs that the build and
# the tests run.

enable_language(RC)
# zlib (under libpng) is linked in, as everything is.
set(ZLIB_USE_STATIC_LIBS ON)

execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-libraries ${QUANTARO_WINDOWS_LIBRARIES}/..
  RESULT_VARIABLE libraries_result)
if(NOT libraries_result EQUAL 0)
  message(FATAL_ERROR "scripts/windows-libraries could not build FreeType and libpng for Windows")
endif()

set(QUANTARO_WINE ${PROJECT_SOURCE_DIR}/cmake/wine.sh)
set(QUANTARO_WINE_PREFIXES ${PROJECT_BINARY_DIR}/wine)
# The unit tests share one prefix, whose server the tests' fixture starts
# and stops (tests/windows); each test that needs a display of its own
# makes a prefix of its own.
set(QUANTARO_TEST_WINE_PREFIX ${QUANTARO_WINE_PREFIXES}/tests)
set(CMAKE_CROSSCOMPILING_EMULATOR
  env WINEPREFIX=${QUANTARO_TEST_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=
  /usr/lib/wine/wine64)

# quantaro_run_under_wine(OUTPUT <files> COMMAND <target> <args>
#   WORKING_DIRECTORY <dir> [DEPENDS ...]): a build step that runs one of
# the build's own programs, in a prefix of its own with a server that ends
# with it.
function(quantaro_run_under_wine)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "OUTPUT;COMMAND;DEPENDS" ${ARGN})
  list(POP_FRONT ARG_COMMAND program)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND bash ${QUANTARO_WINE} run ${QUANTARO_WINE_PREFIXES}/build $<TARGET_FILE:${program}> ${ARG_COMMAND}
    WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
    DEPENDS ${program} ${ARG_DEPENDS} ${QUANTARO_WINE}
    VERBATIM)
endfunction()

# The installer that packaging/windows makes, where nsis is installed.
set(QUANTARO_INSTALLER ${PROJECT_BINARY_DIR}/quantaro-${PROJECT_VERSION}-windows-x64.exe)

# Every program of the build, the tests' too, lands in one folder with the
# fonts beside it in fonts/, as the installed program's folder holds them.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# The faces that the program is laid out and tested with: Debian's Liberation
# Sans, shipped with the program so that it draws the same pixels on every
# Windows (platform/paint/font_folder_locator.cpp), with its licence.
set(QUANTARO_FONT_DIR /usr/share/fonts/truetype/liberation)
set(QUANTARO_FONT_FILES ${QUANTARO_FONT_DIR}/LiberationSans-Regular.ttf ${QUANTARO_FONT_DIR}/LiberationSans-Bold.ttf)
set(QUANTARO_FONT_LICENCE /usr/share/doc/fonts-liberation/copyright)
foreach(file IN LISTS QUANTARO_FONT_FILES QUANTARO_FONT_LICENCE)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: the Windows program ships Debian's fonts-liberation (scripts/install-deps)")
  endif()
endforeach()
set(fonts_out "")
foreach(file IN LISTS QUANTARO_FONT_FILES)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/${name}
    DEPENDS ${file})
  list(APPEND fonts_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/${name})
endforeach()
add_custom_target(quantaro_fonts ALL DEPENDS ${fonts_out})
