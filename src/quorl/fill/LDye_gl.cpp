// LDye's OpenGL image and display list.
#include <quorl/fill/LDye.h>

#include <GL/gl.h>

void LDye::DeleteList() {
  if (m_nList != -1) glDeleteLists(static_cast<GLuint>(m_nList), 1);
  m_nList = -1;
  m_hListContext = nullptr;
}
