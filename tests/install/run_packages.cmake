# Script mode: makes the Debian packages of the build (QUORL_BUILD_DIR)
# with cpack, checks their names and dependencies, unpacks them into a
# fresh root and builds and runs the guide's examples against that root.
include(${CMAKE_CURRENT_LIST_DIR}/run_step.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(version ${QUORL_VERSION})
run(cpack -G DEB --config ${QUORL_BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/packages)

# Each package, a dependency it must state (the system libraries come from
# dpkg-shlibdeps reading the binaries) and a file it must hold.
set(packages "libquorl0|libfreetype6|usr/${LIBDIR}/libquorl.so.0"
             "libquorl-dev|libquorl0 (= ${version})|usr/include/quorl/quorl.h"
             "quorl|libquorl0 (= ${version})|usr/bin/quorl")
set(root ${WORK_DIR}/root)
foreach(entry IN LISTS packages)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 dependency)
  list(GET entry 2 file)
  set(deb ${WORK_DIR}/packages/${name}_${version}_${ARCH}.deb)
  if(NOT EXISTS ${deb})
    message(FATAL_ERROR "cpack made no ${deb}")
  endif()
  run(dpkg-deb --field ${deb} Depends)
  string(FIND "${last_output}" "${dependency}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} depends on '${last_output}', without ${dependency}")
  endif()
  run(dpkg-deb -x ${deb} ${root})
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "${name} holds no ${file}")
  endif()
endforeach()

set(ENV{LD_LIBRARY_PATH} ${root}/usr/${LIBDIR})
expect_output("^quorl ${version}\n$" ${root}/usr/bin/quorl --version)
run(${CMAKE_COMMAND} -DEXAMPLES_DIR=${EXAMPLES_DIR} -DPREFIX=${root}/usr -DWORK_DIR=${WORK_DIR}/examples
    -DGENERATOR=${GENERATOR} -DCXX_COMPILER=${CXX_COMPILER}
    -P ${CMAKE_CURRENT_LIST_DIR}/run_examples.cmake)
