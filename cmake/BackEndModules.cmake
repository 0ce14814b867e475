# The pieces of the back ends that a program loads as modules of its own
# (the Wayland back end, the X11 keyboard): where they are installed,
# where a program looks for them, and the program's functions that they
# call, which the program exports.
#
# A program looks in the folder of its private libraries, found from its
# own place: ../lib/<multiarch>/quantaro from /usr/bin once installed. In
# the build tree each program that loads the modules gets a copy of them at
# the same place beside it, so that it runs there as it does installed.

include(GNUInstallDirs)
# Debian's place for a package's private libraries is a folder of its own
# in the multiarch library folder, whatever the prefix; the linker's cache
# knows nothing of it, as none of the program's modules need it to.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(QUANTARO_MODULE_INSTALL_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/quantaro)
else()
  set(QUANTARO_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/quantaro)
endif()
file(RELATIVE_PATH QUANTARO_MODULE_DIR_FROM_PROGRAM
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${QUANTARO_MODULE_INSTALL_DIR})

# The modules, by target; each target's file is the module's file.
set(QUANTARO_BACK_END_MODULES quantaro_wayland_module quantaro_x11_keyboard_module)

# The functions that the modules leave to the program, as a list for the
# linker's --dynamic-list, which the program exports, and as a linker script
# that makes the program hold them all.
function(quantaro_module_exports out)
  set(list ${PROJECT_BINARY_DIR}/back_end_module_exports.list)
  set(files)
  foreach(module IN LISTS QUANTARO_BACK_END_MODULES)
    list(APPEND files $<TARGET_FILE:${module}>)
  endforeach()
  list(JOIN files "$<SEMICOLON>" files)
  add_custom_command(
    OUTPUT ${list} ${list}.ld
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUTPUT=${list} "-DMODULES=${files}"
      -P ${PROJECT_SOURCE_DIR}/cmake/WriteModuleExports.cmake
    DEPENDS ${QUANTARO_BACK_END_MODULES} ${PROJECT_SOURCE_DIR}/cmake/WriteModuleExports.cmake
    COMMENT "Listing the program's functions that the back end modules call"
    VERBATIM)
  add_custom_target(quantaro_module_exports DEPENDS ${list} ${list}.ld)
  set(${out} ${list} PARENT_SCOPE)
endfunction()

# quantaro_loads_back_end_modules(TARGET): the program TARGET, which links
# quantaro_run_on_display, exports what the modules call and has its copy
# of them beside it.
function(quantaro_loads_back_end_modules target)
  if(NOT TARGET quantaro_module_exports)
    message(FATAL_ERROR "quantaro_module_exports() must come before quantaro_loads_back_end_modules(${target})")
  endif()
  set(list ${PROJECT_BINARY_DIR}/back_end_module_exports.list)
  target_link_options(${target} PRIVATE -Wl,--dynamic-list=${list} ${list}.ld)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list} ${list}.ld)
  add_dependencies(${target} quantaro_module_exports)
  get_target_property(binary_dir ${target} BINARY_DIR)
  cmake_path(ABSOLUTE_PATH QUANTARO_MODULE_DIR_FROM_PROGRAM BASE_DIRECTORY ${binary_dir} NORMALIZE
    OUTPUT_VARIABLE module_dir)
  set(copies)
  foreach(module IN LISTS QUANTARO_BACK_END_MODULES)
    get_target_property(name ${module} OUTPUT_NAME)
    get_target_property(suffix ${module} SUFFIX)
    set(copy ${module_dir}/${name}${suffix})
    add_custom_command(
      OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${module_dir}
      COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${module}> ${copy}
      DEPENDS ${module}
      COMMENT "Placing ${name}${suffix} beside ${target}")
    list(APPEND copies ${copy})
  endforeach()
  add_custom_target(${target}_modules ALL DEPENDS ${copies})
  add_dependencies(${target} ${target}_modules)
endfunction()
