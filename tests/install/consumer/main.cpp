// An outside program using the installed library: the umbrella header for
// the model and the platform's GL header for drawing with OpenGL into a
// device context. It loads a design, moves a point, saves the design,
// loads what it saved and checks that the point moved and the file saves
// to the same bytes again; then it clears a bitmap with OpenGL. Its CMake
// project asks for C++14; the library's target raises that to the C++17
// its headers need.
#include <quorl/platform/gl.h>
#include <quorl/quorl.h>

#include <cstdio>
#include <vector>

static_assert(__cplusplus >= 201703L, "quorl::quorl requires C++17 of its consumers");

namespace {

constexpr int kSide = 4;

int fail(const char* what) {
  const quorl::LoadFault* fault = quorl::LastLoadFault();
  std::printf("%s%s%s\n", what, fault ? ": " : "", fault ? fault->Describe().c_str() : "");
  return 1;
}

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
    if (!red)
      std::printf("glClear did not reach the bitmap: %s\n",
                  reinterpret_cast<const char*>(gluErrorString(glGetError())));
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(rc);
  }
  SelectObject(dc, original);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return red;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: consumer DESIGN EDITED");
  const LPoint a(0, 0), b(3, 4);
  if (a.Distance(b) != 5.0) return fail("a point's distance");

  quorl::Design design;
  if (!design.Load(argv[1])) return fail("cannot load the design");
  if (design.Layers().empty() || design.Layers()[0]->m_aPoints.GetSize() == 0)
    return fail("no point to move");
  LPoint& moved = *design.Layers()[0]->m_aPoints[0];
  const double x = moved.x + 12.5, y = moved.y - 3.0;
  moved.x = x;
  moved.y = y;
  std::string why;
  if (!design.Save(argv[2], &why)) return std::printf("cannot save: %s\n", why.c_str()), 1;

  quorl::Design edited;
  if (!edited.Load(argv[2])) return fail("cannot load what was saved");
  const LPoint& back = *edited.Layers()[0]->m_aPoints[0];
  if (back.x != x || back.y != y) return fail("the point did not move");
  std::vector<BYTE> saved, again;
  if (!quorl::ReadWholeFile(argv[2], 1u << 31, saved) || !edited.Save(again))
    return fail("cannot save again");
  if (saved != again) return fail("the design saved to other bytes");
  if (!ClearsBitmapWithOpenGL()) return fail("no OpenGL picture");
  std::printf("quorl consumer ok\n");
  return 0;
}
