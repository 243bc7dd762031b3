# Installs the library, its public headers, a CMake package and quorl.pc,
# in the components the Debian packages are made of (cmake/package.cmake):
# runtime (the shared library), dev (what building against it needs) and
# tool (the command-line host, tools/quorl).
include(CMakePackageConfigHelpers)

install(TARGETS quorl EXPORT quorlTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev)

# Public headers keep their folder layout; private headers (*_p.h) stay behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/quorl
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev
        FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)

set(QUORL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/quorl)
install(EXPORT quorlTargets NAMESPACE quorl:: DESTINATION ${QUORL_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quorlConfig.cmake.in
        ${PROJECT_BINARY_DIR}/quorlConfig.cmake
        INSTALL_DESTINATION ${QUORL_CMAKE_DIR})
# Before 1.0 every minor version may change the interface.
if(PROJECT_VERSION_MAJOR EQUAL 0)
  set(QUORL_COMPATIBILITY SameMinorVersion)
else()
  set(QUORL_COMPATIBILITY SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quorlConfigVersion.cmake
        COMPATIBILITY ${QUORL_COMPATIBILITY})
install(FILES ${PROJECT_BINARY_DIR}/quorlConfig.cmake
              ${PROJECT_BINARY_DIR}/quorlConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/quorlGLU.cmake
        DESTINATION ${QUORL_CMAKE_DIR} COMPONENT dev)

# quorl.pc finds the prefix from its own place, so an install moved
# elsewhere (a package unpacked under another root) still describes itself.
file(RELATIVE_PATH QUORL_PC_PREFIX_FROM_PCFILEDIR
     /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" QUORL_PC_PREFIX_FROM_PCFILEDIR "${QUORL_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/quorl.pc.in ${PROJECT_BINARY_DIR}/quorl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorl.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
