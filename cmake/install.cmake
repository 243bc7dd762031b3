# Installs the library, its public headers, a CMake package and quorl.pc.
include(CMakePackageConfigHelpers)

install(TARGETS quorl EXPORT quorlTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# Public headers keep their folder layout; private headers (*_p.h) stay behind.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/quorl
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)

set(QUORL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/quorl)
install(EXPORT quorlTargets NAMESPACE quorl:: DESTINATION ${QUORL_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quorlConfig.cmake.in
        ${PROJECT_BINARY_DIR}/quorlConfig.cmake
        INSTALL_DESTINATION ${QUORL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quorlConfigVersion.cmake
        COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quorlConfig.cmake
              ${PROJECT_BINARY_DIR}/quorlConfigVersion.cmake
        DESTINATION ${QUORL_CMAKE_DIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/quorl.pc.in ${PROJECT_BINARY_DIR}/quorl.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorl.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
