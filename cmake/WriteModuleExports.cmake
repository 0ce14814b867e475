# Writes OUTPUT, a list for the linker's --dynamic-list, of the C++ symbols
# that the MODULES (a list of files, read with NM) leave undefined, and
# OUTPUT.ld, a linker script that asks for them all, so that the program
# holds the functions of its libraries that only a module calls. The C
# symbols left are the shared libraries' that the modules link (libwayland,
# the C library). Run by quantaro_module_exports().
set(symbols)
foreach(module IN LISTS MODULES)
  execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${module}
    OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^_Z[^ @]+" symbol "${line}")
    if(symbol)
      list(APPEND symbols ${symbol})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)
set(text "{\n")
foreach(symbol IN LISTS symbols)
  string(APPEND text "  ${symbol};\n")
endforeach()
string(APPEND text "};\n")
list(JOIN symbols "\n  " wanted)
set(script "EXTERN(\n  ${wanted}\n)\n")
# Unchanged, a file keeps its time, and the programs are not linked again.
function(write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
write_if_changed(${OUTPUT} "${text}")
write_if_changed(${OUTPUT}.ld "${script}")
