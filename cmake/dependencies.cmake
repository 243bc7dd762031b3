# The system libraries the library calls, found once for every folder.
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET GLOBAL gdk-pixbuf-2.0)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET GLOBAL freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
# OpenGL through EGL and libOpenGL (GLVND without GLX): no X server needed.
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET GLOBAL egl)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET GLOBAL opengl glu)
# Pattern export writes SVG and PDF through cairo's surfaces.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
