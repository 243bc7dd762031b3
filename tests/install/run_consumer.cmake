# Script mode: install, build the consumer against the installed package, run it.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${QUORL_BUILD_DIR} --prefix ${prefix})
foreach(f include/quorl/quorl.h lib/pkgconfig/quorl.pc lib/cmake/quorl/quorlConfig.cmake)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "install did not provide ${f}")
  endif()
endforeach()
file(GLOB_RECURSE private_headers ${prefix}/include/*_p.h)
if(private_headers)
  message(FATAL_ERROR "private headers were installed: ${private_headers}")
endif()

# A sanitized library needs its consumer built with the same sanitizers and
# the same runtime.
set(flags "")
set(link_flags "")
if(SANITIZE)
  set(flags "-fsanitize=${SANITIZE}")
  list(JOIN SANITIZER_LINK_FLAGS " " link_flags)
  set(link_flags "${flags} ${link_flags}")
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer ${SAMPLE_DESIGN} ${WORK_DIR}/edited.quorl)
if(NOT last_output MATCHES "quorl consumer ok")
  message(FATAL_ERROR "consumer printed: ${last_output}")
endif()
