# With QUANTARO_FUZZ every target is built for libFuzzer: the code under test
# gets coverage counters, so that the fuzzer learns which inputs reach new
# branches of the parser and the edit model, and the address and undefined
# behaviour sanitizers check it as well as the harness. Only the fuzz
# executables link libFuzzer itself (tests/fuzz), since its main would
# replace that of any other program.

if(NOT QUANTARO_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "QUANTARO_FUZZ needs clang (the fuzz preset chooses it).")
endif()

# A sanitizer report must stop the run, or libFuzzer would not count it as a
# failure and would keep fuzzing past undefined behaviour.
add_compile_options(
  -fsanitize=fuzzer-no-link,address,undefined
  -fno-sanitize-recover=all
  -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
