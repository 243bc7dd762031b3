# quorl::GLU: GLU over GLVND's libOpenGL alone. FindOpenGL's OpenGL::GLU
# links OpenGL::GL, which brings libGLX along, and the library renders
# through EGL without GLX. Included by the build and by quorlConfig.cmake,
# after find_package(OpenGL).
if(NOT TARGET quorl::GLU)
  find_library(QUORL_GLU_LIBRARY GLU)
  find_path(QUORL_GLU_INCLUDE_DIR GL/glu.h)
  if(QUORL_GLU_LIBRARY AND QUORL_GLU_INCLUDE_DIR)
    add_library(quorl::GLU UNKNOWN IMPORTED)
    set_target_properties(quorl::GLU PROPERTIES
      IMPORTED_LOCATION "${QUORL_GLU_LIBRARY}"
      INTERFACE_INCLUDE_DIRECTORIES "${QUORL_GLU_INCLUDE_DIR}"
      INTERFACE_LINK_LIBRARIES OpenGL::OpenGL)
  endif()
endif()
