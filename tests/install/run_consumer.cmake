# Script mode: install, then build the consumer against the installed
# package twice, through find_package(quorl) and through quorl.pc, and run
# both builds.
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

run(${CMAKE_COMMAND} --install ${QUORL_BUILD_DIR} --prefix ${prefix})
foreach(f include/quorl/quorl.h ${LIBDIR}/pkgconfig/quorl.pc ${LIBDIR}/cmake/quorl/quorlConfig.cmake)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "install did not provide ${f}")
  endif()
endforeach()
file(GLOB_RECURSE private_headers ${prefix}/include/*_p.h)
if(private_headers)
  message(FATAL_ERROR "private headers were installed: ${private_headers}")
endif()

sanitizer_flags(flags link_flags)
run(${CMAKE_COMMAND} -S ${CONSUMER_SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix}
    "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${link_flags}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
expect_output("quorl consumer ok" ${WORK_DIR}/build/consumer ${SAMPLE_DESIGN} ${WORK_DIR}/edited.quorl)

# A plain compiler command with what pkg-config says, as a Makefile has it.
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --cflags --libs quorl)
separate_arguments(pc_flags UNIX_COMMAND "${last_output}")
separate_arguments(san_flags UNIX_COMMAND "${link_flags}")
run(${CXX_COMPILER} -std=c++17 ${CONSUMER_SOURCE_DIR}/main.cpp -o ${WORK_DIR}/consumer_pc
    ${pc_flags} ${san_flags} -Wl,-rpath,${prefix}/${LIBDIR})
expect_output("quorl consumer ok" ${WORK_DIR}/consumer_pc ${SAMPLE_DESIGN} ${WORK_DIR}/edited_pc.quorl)
