# Run by the build (cmake/LayerIncludes.cmake): refuses an include of a
# project folder that the including file's library does not link.
#   RULES    lines of "file|library|allowed folders"
#   FOLDERS  the project's folders that libraries are made of
#   ROOT     the project's source folder
#   STAMP    written when every include points down

cmake_minimum_required(VERSION 3.25)

file(READ ${FOLDERS} known)
file(STRINGS ${RULES} rules)
set(refusals "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" fields "${rule}")
  list(GET fields 0 path)
  list(GET fields 1 library)
  list(SUBLIST fields 2 -1 allowed_fields)
  string(REPLACE " " ";" allowed "${allowed_fields}")
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
    cmake_path(GET included PARENT_PATH folder)
    if(folder STREQUAL "" OR NOT folder IN_LIST known OR folder IN_LIST allowed)
      continue()
    endif()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${ROOT} OUTPUT_VARIABLE file)
    string(APPEND refusals "  ${file} includes ${included}: ${folder}/ is no layer below ${library}\n")
  endforeach()
endforeach()
if(refusals)
  message(FATAL_ERROR "An include points up the layers (each library may include only its own folders and "
                      "those of the libraries it links):\n${refusals}")
endif()
file(TOUCH ${STAMP})
