# Script mode: builds the guide's examples (EXAMPLES_DIR) against an
# installed quorl and runs their tests, which compare what each prints
# with what the guide shows. The install is either made here from the
# build (QUORL_BUILD_DIR) or an existing prefix (PREFIX), such as a root
# the Debian packages were unpacked into.
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
if(NOT PREFIX)
  set(PREFIX ${WORK_DIR}/prefix)
  run(${CMAKE_COMMAND} --install ${QUORL_BUILD_DIR} --prefix ${PREFIX})
endif()
sanitizer_flags(flags link_flags)
run(${CMAKE_COMMAND} -S ${EXAMPLES_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${PREFIX}
    "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${CMAKE_CTEST_COMMAND} --test-dir ${WORK_DIR}/build --output-on-failure)
