// Rendering a layer into a PNG picture: shaded through OpenGL under the
// environment's lights and composed over a white memory bitmap.
#include <quorl/platform/gl.h>
#include <quorl/quorl.h>

#include "polygon.h"

#include <cstdio>

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr UINT kCurves = 1, kRegions = 2;  // DrawOpenGL's flags
constexpr COLORREF kFabric = RGB(100, 80, 60);

// A white picture of its own: a bitmap selected into a memory DC.
struct Picture {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
  HGDIOBJ original = SelectObject(dc, bitmap);
  Picture() { PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS); }
  ~Picture() {
    SelectObject(dc, original);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
  int Inked() const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += At(x, y) != RGB(255, 255, 255);
    return n;
  }
};

// The layer drawn over a fresh picture: pRect, in drawing units, is the
// part of the drawing the picture shows; its top-left corner lands on the
// picture's top-left pixel. ptOrg only places a drawing in the window.
void Render(LLayer& layer, Picture& picture, UINT flags, double scale) {
  RECT shown{-10, -10, -10 + static_cast<LONG>(kWidth / scale),
             -10 + static_cast<LONG>(kHeight / scale)};
  CDC dc;
  dc.Attach(picture.dc);
  layer.DrawOpenGL(CPoint(0, 0), scale, &shown, flags, &dc);
  dc.Detach();
}

void PrintColour(const char* what, COLORREF c) {
  std::printf("%s: RGB(%d, %d, %d)\n", what, GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace

int main() {
  // OpenGL renders into a memory bitmap of the screen's size, made by
  // OpenGLInit: set the screen size first, at least the picture's.
  quorl::SetScreenSize(kWidth, kHeight);
  HDC screen = CreateCompatibleDC(nullptr);
  if (OpenGLInit(nullptr, screen) != 1) return std::puts("no OpenGL context"), 1;
  {
    LLayer layer;
    LRgn* panel = Polygon(layer, {{0, 0}, {120, 0}, {120, 80}, {0, 80}});
    for (int i = 0; i < layer.m_aCurves.GetSize(); ++i) {
      layer.m_aCurves[i]->m_crColor = RGB(0, 0, 0);
      layer.m_aCurves[i]->m_dWidth = 2;
    }
    static_cast<LDye*>(panel->m_pTexture->GetAt(0))->m_crColor = kFabric;
    PrintColour("the dye", kFabric);

    // Without an environment of the host's, the library's default one
    // lights the drawing: its ambient grey and four lights add up, so a
    // flat fabric comes out about 1.4 times brighter than its dye.
    {
      Picture picture;
      Render(layer, picture, kRegions, 1.0);
      PrintColour("under the default environment", picture.At(70, 50));
    }

    // A host's environment: one white light straight on, no ambient
    // light. A flat fabric facing it shows its dye's own colour.
    LEnviroment studio;
    for (int i = 0; i < studio.m_aLights.GetSize(); ++i) delete studio.m_aLights[i];
    studio.m_aLights.RemoveAll();
    studio.m_crAmbient = RGB(0, 0, 0);
    auto* light = new LLight(studio.AllocLightID());
    light->m_crDiffuse = RGB(255, 255, 255);
    light->m_crSpecular = light->m_crAmbient = RGB(0, 0, 0);
    const float headOn[4] = {0, 0, 1, 0};  // w = 0: a direction
    for (int i = 0; i < 4; ++i) light->m_fPosition[i] = headOn[i];
    studio.m_aLights.Add(light);  // the environment owns its lights
    AfxTellDllEnviroment(&studio);

    Picture picture;
    Render(layer, picture, kRegions, 1.0);
    PrintColour("under one white light", picture.At(70, 50));

    // Curves at the full opacity of m_dAlpha = 1.0 are left out of
    // shaded rendering; below 1 they are drawn, blended.
    Picture curvesOnly;
    Render(layer, curvesOnly, kCurves, 1.0);
    std::printf("curves at alpha 1.0: %d pixels inked\n", curvesOnly.Inked());
    for (int i = 0; i < layer.m_aCurves.GetSize(); ++i) layer.m_aCurves[i]->m_dAlpha = 0.9;
    Picture outlined;
    Render(layer, outlined, kCurves, 1.0);
    std::printf("curves at alpha 0.9: %s\n", outlined.Inked() > 0 ? "drawn" : "missing");

    Render(layer, picture, kRegions | kCurves, 1.0);
    std::printf("picture.png %s\n",
                quorl::SaveDCAsPng(picture.dc, "picture.png") ? "written" : "not written");
    AfxTellDllEnviroment(nullptr);
  }
  OpenGLClose(nullptr);
  DeleteDC(screen);
  return 0;
}
