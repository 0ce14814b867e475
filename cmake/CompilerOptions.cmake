# Warnings for every target of the project, and the floating-point rules that
# the number code depends on.

add_library(quantaro_warnings INTERFACE)
target_compile_options(quantaro_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wnull-dereference
  -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  # Constant tables (templates, menus) leave trailing fields at their defaults.
  -Wno-missing-field-initializers)
if(QUANTARO_WARNINGS_AS_ERRORS)
  target_compile_options(quantaro_warnings INTERFACE -Werror)
endif()

# Conversion results and number text must be bit-exact: every operation is
# rounded to a double before the next, so no fused multiply-add and no
# value-changing optimisations.
add_library(quantaro_strict_fp INTERFACE)
target_compile_options(quantaro_strict_fp INTERFACE
  -ffp-contract=off -fno-fast-math)

# Code built for size where a build optimises (the top-level list says which).
add_library(quantaro_small_code INTERFACE)
target_compile_options(quantaro_small_code INTERFACE $<$<CONFIG:Release,RelWithDebInfo>:-Os>)

# Checks that presets switch on. They are options rather than flags written
# into CMAKE_CXX_FLAGS by a preset, because a preset's CMAKE_CXX_FLAGS would
# take the place of the CXXFLAGS and LDFLAGS that a user or a packager sets.
if(QUANTARO_ASSERTIONS)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(QUANTARO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each function in a section of its own, so that the link can lay out the
# program's code by when it runs (app/start_code.list) rather than by the
# file it was written in.
if(NOT WIN32)
  add_compile_options(-ffunction-sections)
endif()
