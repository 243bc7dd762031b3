# Debian packages, made with `cpack -G DEB` in a build directory:
#   libquorl0     the shared library
#   libquorl-dev  headers, the CMake package and quorl.pc
#   quorl         the command-line host
# Each package's dependencies on system libraries are computed from its
# binaries by dpkg-shlibdeps; the dependencies between the three and on
# the GL development files (the GL header includes them) are stated here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorl)
set(CPACK_PACKAGE_VENDOR "The Quorl developers")
set(CPACK_PACKAGE_CONTACT "The Quorl developers <quorl-dev@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(QUORL_DEB_PACKAGES libquorl${PROJECT_VERSION_MAJOR} libquorl-dev quorl)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libquorl0 tells packages built against it what to depend on.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_STRIP_FILES ON)
# The command's libquorl.so.0 is found in this build, not in a package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src/quorl)

set(QUORL_DEB_RUNTIME_DEPENDENCY "libquorl${PROJECT_VERSION_MAJOR} (= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "${PROJECT_DESCRIPTION} (shared library)")

set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DESCRIPTION "${PROJECT_DESCRIPTION} (development files)")
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "${QUORL_DEB_RUNTIME_DEPENDENCY}, libopengl-dev, libglu1-mesa-dev")

set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION graphics)
set(CPACK_COMPONENT_TOOL_DESCRIPTION "${PROJECT_DESCRIPTION} (command-line host)")
set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "${QUORL_DEB_RUNTIME_DEPENDENCY}")

# Each package has its name and carries the licence as its copyright file.
foreach(component package IN ZIP_LISTS CPACK_COMPONENTS_ALL QUORL_DEB_PACKAGES)
  string(TOUPPER ${component} COMPONENT)
  set(CPACK_DEBIAN_${COMPONENT}_PACKAGE_NAME ${package})
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
          RENAME copyright COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

include(CPack)
