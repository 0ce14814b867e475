# quantaro_gzip(<input> <output>)
# Compresses a file at build time the way Debian wants installed manual
# pages and changelogs: at the highest level, and without the file's name
# and time, so that the same input always gives the same bytes.
function(quantaro_gzip input output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${input} ${output}
    DEPENDS ${input}
    VERBATIM)
endfunction()
