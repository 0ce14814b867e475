# Writes OUTPUT, a linker script that lays out the functions named in LIST
# (one symbol a line; lines that begin with # are comments) together in
# .text.start, before the rest of the code. Each function is in a section
# of its own (-ffunction-sections), named after its symbol, under a prefix
# when the compiler placed it by what it knows of it (.text.startup for the
# static constructors and main, .text.hot). Run by app/CMakeLists.txt.
file(STRINGS ${LIST} lines)
set(patterns)
foreach(line IN LISTS lines)
  string(STRIP "${line}" symbol)
  if(symbol STREQUAL "" OR symbol MATCHES "^#")
    continue()
  endif()
  # A constructor or destructor has one body under two symbols (the
  # complete and the base object's), its section named after the base's;
  # a profile names whichever symbol it found first.
  string(REGEX REPLACE "([CD])1([EI])" "\\12\\2" other "${symbol}")
  if(other STREQUAL symbol)
    string(REGEX REPLACE "([CD])2([EI])" "\\11\\2" other "${symbol}")
  endif()
  set(names ${symbol})
  if(NOT other STREQUAL symbol)
    list(APPEND names ${other})
  endif()
  foreach(name IN LISTS names)
    string(APPEND patterns "    *(.text.${name} .text.startup.${name} .text.hot.${name})\n")
  endforeach()
endforeach()
set(script "/* Made from start_code.list by cmake/WriteStartCodeScript.cmake. */
SECTIONS
{
  .text.start :
  {
${patterns}  }
}
INSERT BEFORE .text;
")
file(WRITE ${OUTPUT}.new "${script}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
