# What the script-mode install tests share: running a step, checking what a
# program prints, and the flags a consumer of a sanitized library needs.

# run(command...): runs it, fails the test with its output when it fails;
# leaves its standard output in last_output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

# expect_output(regex command...): runs it and fails unless what it prints
# matches regex.
function(expect_output regex)
  run(${ARGN})
  if(NOT last_output MATCHES "${regex}")
    message(FATAL_ERROR "${ARGN} printed:\n${last_output}\nexpected: ${regex}")
  endif()
endfunction()

# sanitizer_flags(compile_var link_var): a sanitized library needs its
# consumer built with the same sanitizers and the same runtime (SANITIZE,
# SANITIZER_LINK_FLAGS from the build).
function(sanitizer_flags compile_var link_var)
  set(flags "")
  set(link_flags "")
  if(SANITIZE)
    set(flags "-fsanitize=${SANITIZE}")
    list(JOIN SANITIZER_LINK_FLAGS " " link_flags)
    set(link_flags "${flags} ${link_flags}")
  endif()
  set(${compile_var} "${flags}" PARENT_SCOPE)
  set(${link_var} "${link_flags}" PARENT_SCOPE)
endfunction()
