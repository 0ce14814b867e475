# Cross-building the Windows program (64-bit) on Debian with mingw-w64.
# The -posix compilers carry a standard library with threads and mutexes,
# which the -win32 ones lack. Programs are linked statically (the C++
# runtime, the thread library, zlib), so that quantaro.exe needs no DLL
# beyond those that every Windows has.
#
# The libraries that Debian ships no Windows build of (FreeType, libpng)
# are built from Debian's own sources by scripts/windows-libraries, into
# QUANTARO_WINDOWS_LIBRARIES; the top-level CMakeLists.txt runs it when
# they are missing. Tests and build-time tools run under Wine, in a prefix
# of the build tree's own (cmake/WindowsBuild.cmake).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUANTARO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUANTARO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUANTARO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUANTARO_MINGW_TRIPLET}-windres)

if(NOT QUANTARO_WINDOWS_LIBRARIES)
  set(QUANTARO_WINDOWS_LIBRARIES ${CMAKE_CURRENT_LIST_DIR}/../build/windows-libraries/prefix)
endif()
get_filename_component(QUANTARO_WINDOWS_LIBRARIES ${QUANTARO_WINDOWS_LIBRARIES} ABSOLUTE)
set(QUANTARO_WINDOWS_LIBRARIES ${QUANTARO_WINDOWS_LIBRARIES} CACHE PATH
  "Where scripts/windows-libraries puts FreeType and libpng for Windows")
# The toolchain file is read again for every check that CMake compiles;
# the variable travels to those with it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUANTARO_WINDOWS_LIBRARIES)

set(CMAKE_FIND_ROOT_PATH /usr/${QUANTARO_MINGW_TRIPLET} ${QUANTARO_WINDOWS_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the .pc files of the Windows libraries only.
set(ENV{PKG_CONFIG_LIBDIR} "${QUANTARO_WINDOWS_LIBRARIES}/lib/pkgconfig:/usr/${QUANTARO_MINGW_TRIPLET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's Wine 8 is 64-bit only: its loader, rather than the wrapper that
# asks for the 32-bit half.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
