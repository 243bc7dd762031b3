# The system libraries the library calls, found once for every folder.
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET GLOBAL gdk-pixbuf-2.0)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
# OpenGL through EGL and libOpenGL (GLVND without GLX): no X server needed.
# OpenGL::OpenGL and quorl::GLU are part of the library's interface (the
# platform's GL header hands hosts the GL and GLU calls).
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET GLOBAL egl)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
include(${CMAKE_CURRENT_LIST_DIR}/quorlGLU.cmake)
if(NOT TARGET quorl::GLU)
  message(FATAL_ERROR "GLU was not found (Debian: libglu1-mesa-dev)")
endif()
# Pattern export writes SVG and PDF through cairo's surfaces.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
