// A region's fabric: a texture of two dyes, a plain colour under a
// pattern. A pattern dye's OpenGL image is prepared in a current OpenGL
// context, so this example opens the library's contexts first.
#include <quorl/platform/gl.h>
#include <quorl/quorl.h>

#include "polygon.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int kPatternSide = 8;

// A pattern image file: 8 x 8 pixels, red and white checks of 4.
bool WriteChecks(const char* path) {
  std::vector<BYTE> bgrx(kPatternSide * kPatternSide * 4, 255);
  for (int y = 0; y < kPatternSide; ++y)
    for (int x = 0; x < kPatternSide; ++x)
      if ((x / 4 + y / 4) % 2 == 0) {
        BYTE* p = &bgrx[(y * kPatternSide + x) * 4];
        p[0] = 0, p[1] = 0, p[2] = 255;
      }
  return quorl::SavePixelsAsPng(bgrx.data(), kPatternSide, kPatternSide, kPatternSide * 4, path);
}

// A patch in a fabric of two dyes; 0 when every step worked. The layer,
// and with it the texture and its OpenGL image, goes before the contexts.
int DressPatch() {
  LLayer layer;
  LRgn* patch = Polygon(layer, {{0, 0}, {80, 0}, {40, 60}});

  // A new region comes with a texture of one plain dye.
  LTexture* fabric = patch->m_pTexture;
  fabric->m_strName = "red check on cream";
  LDye* ground = static_cast<LDye*>(fabric->GetAt(0));
  ground->m_bPattern = 0;
  ground->m_crColor = RGB(250, 240, 210);

  // The pattern dye: pixels from an image file, tiled, its white keyed out
  // so that the cream shows through.
  if (!WriteChecks("checks.png")) return std::puts("cannot write checks.png"), 1;
  char path[] = "checks.png";
  void* image = nullptr;
  if (!AfxLoadImgToMem(path, image)) return std::puts("cannot load checks.png"), 1;
  void* bits = nullptr;
  tagSIZE size{};
  const int got = AfxGetBmpBitsEx(image, bits, size);
  GlobalFree(image);
  if (!got) return std::puts("no pixels"), 1;
  auto* checks = new LDye;
  checks->m_hBits = bits;
  checks->m_bPattern = 1;
  checks->m_szPattern = CSize(size.cx, size.cy);
  checks->m_bTileX = checks->m_bTileY = 1;
  checks->m_nFillMode = kDyeFillKeyed;
  checks->m_crKey = RGB(255, 255, 255);
  fabric->Add(checks);  // the texture owns its dyes
  const int prepared = checks->PrepareOpenGLPattern();

  std::printf("texture '%s': %d dyes\n", fabric->m_strName.GetString(),
              static_cast<int>(fabric->GetSize()));
  std::printf("dye 0: plain RGB(%d, %d, %d)\n", GetRValue(ground->m_crColor),
              GetGValue(ground->m_crColor), GetBValue(ground->m_crColor));
  std::printf("dye 1: pattern %ldx%ld, OpenGL image %s\n",
              static_cast<long>(checks->m_szPattern.cx), static_cast<long>(checks->m_szPattern.cy),
              prepared ? "prepared" : "missing");
  std::printf("registered textures: %d\n", LLayer::DBTexture.GetSize());
  return 0;
}

}  // namespace

int main() {
  // The memory context is as large as the screen: set its size first.
  quorl::SetScreenSize(200, 200);
  HDC screen = CreateCompatibleDC(nullptr);
  if (OpenGLInit(nullptr, screen) != 1) return std::puts("no OpenGL context"), 1;
  const int failed = DressPatch();
  OpenGLClose(nullptr);
  DeleteDC(screen);
  return failed;
}
