// An outside program using the installed library: the umbrella header for
// the model and the platform's GL header for drawing with OpenGL into a
// device context. Its CMake project asks for C++14; the library's target
// raises that to the C++17 its headers need.
#include <quorl/platform/gl.h>
#include <quorl/quorl.h>

#include <cstdio>

static_assert(__cplusplus >= 201703L, "quorl::quorl requires C++17 of its consumers");

namespace {

constexpr int kSide = 4;

// Clears a small memory bitmap to red through an OpenGL context of its
// device context; 1 when the bitmap shows red afterwards.
int ClearsBitmapWithOpenGL() {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = kSide;
  bmi.bmiHeader.biHeight = -kSide;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ original = SelectObject(dc, bitmap);

  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 32;
  const int format = ChoosePixelFormat(dc, &pfd);
  HGLRC rc = format > 0 && SetPixelFormat(dc, format, &pfd) ? wglCreateContext(dc) : nullptr;
  int red = 0;
  if (rc && wglMakeCurrent(dc, rc)) {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFinish();
    const auto* bgrx = static_cast<const unsigned char*>(bits);
    red = bgrx[0] == 0 && bgrx[1] == 0 && bgrx[2] == 255 && glGetError() == GL_NO_ERROR;
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
  }
  SelectObject(dc, original);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return red;
}

}  // namespace

int main() {
  const LPoint a(0, 0), b(3, 4);
  if (a.Distance(b) != 5.0) return 1;
  HANDLE file = quorl::CreateMemoryFile();
  if (!SaveTypeFlagToFile(file, 7) || quorl::MemoryFileContents(file).size() != 4) return 2;
  if (!CloseHandle(file)) return 3;
  if (!ClearsBitmapWithOpenGL()) {
    std::printf("glClear did not reach the bitmap: %s\n",
                reinterpret_cast<const char*>(gluErrorString(glGetError())));
    return 4;
  }
  CString name("quorl");
  std::printf("%s consumer ok\n", name.GetString());
  return 0;
}
