/*
 * Brackets each fuzz execution with a reset of the library's process-wide state and draws loaded
 * layers into a small picture. CleanModule's constructor clears the host pointers and both
 * registries, and its destructor empties the registries again, aborting if that found anything.
 * Between the two, a target may call DrawLayer, which draws through a software DC and then through
 * OpenGL contexts that outlive the execution.
 */
#include "fuzz_support.h"

#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LyRgnPtMapForm.h>
#include <quorl/gl/opengl.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/module/module.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>
#include <quorl/surface/LSurface.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quorlfuzz {

namespace {

void forget_host() {
  AfxTellDllLayerArray(nullptr, nullptr, nullptr);
  AfxTellDllBkgndLayer(nullptr);
  AfxTellDllEnviroment(nullptr);
}

// Deletes every registered object (each leaves the registry as it goes)
// and tells how many there were.
template <class T>
int delete_registered(LDB<T>& registry) {
  int n = 0;
  // The loop ends only because a deleted object takes itself out of the registry. A null entry has
  // no destructor to do that, so it is removed by hand, and it counts as well.
  while (registry.GetSize() > 0) {
    T* p = registry.GetAt(registry.GetSize() - 1);
    if (p) {
      delete p;
    } else {
      registry.RemoveAt(registry.GetSize() - 1);
    }
    ++n;
  }
  return n;
}

// The picture everything is drawn into, in pixels, and the drawing units
// per pixel: a layer of a few hundred units fills it.
constexpr int kPicturePixels = 16;
// At 0.05 the 16 pixels span 16 / 0.05 = 320 units.
constexpr double kPixelsPerUnit = 0.05;
constexpr UINT kDrawCurvesAndRegions = 3;
constexpr UINT kFabricFlags = 0;

// A memory DC with a white 32-bit bitmap of its own.
class Picture {
 public:
  Picture() : m_dc(CreateCompatibleDC(nullptr)) {
    m_bitmap = CreateCompatibleBitmap(m_dc, kPicturePixels, kPicturePixels);
    m_old = SelectObject(m_dc, m_bitmap);
    PatBlt(m_dc, 0, 0, kPicturePixels, kPicturePixels, WHITENESS);
    m_cdc.Attach(m_dc);
  }
  ~Picture() {
    // The wrapper lets go of the DC first, since the handle is deleted below. The old bitmap goes
    // back in before ours is deleted, because a bitmap still selected into a DC must not be
    // deleted.
    m_cdc.Detach();
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  CDC* dc() { return &m_cdc; }

 private:
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  CDC m_cdc;
};

// The module's OpenGL contexts on a screen of the picture's size, for the
// life of the process.
class GlSession {
 public:
  GlSession() {
    // The memory context takes its size from the screen, so this must precede OpenGLInit.
    quorl::SetScreenSize(kPicturePixels, kPicturePixels);
    m_dc = CreateCompatibleDC(nullptr);
    m_open = OpenGLInit(nullptr, m_dc) == 1;
  }
  ~GlSession() {
    if (m_open) OpenGLClose(nullptr);
    DeleteDC(m_dc);
  }
  GlSession(const GlSession&) = delete;
  GlSession& operator=(const GlSession&) = delete;

  bool open() const { return m_open; }

 private:
  HDC m_dc;
  bool m_open;
};

void draw_on_software_dc(LLayer& layer) {
  Picture picture;
  CDC* dc = picture.dc();
  for (int i = 0; i < layer.m_aCurves.GetSize(); ++i)
    if (LCurve* c = layer.m_aCurves[i]) c->Draw(dc);
  LyRgnPtMapForm form{kPixelsPerUnit, 0.0, 0.0};
  RECT rect{0, 0, kPicturePixels, kPicturePixels};
  CPoint origin(0, 0);
  for (int i = 0; i < layer.m_aRgns.GetSize(); ++i) {
    LRgn* r = layer.m_aRgns[i];
    if (!r) continue;
    r->DrawBorder(dc);
    r->DrawSelState(dc);
    if (r->m_pTexture) r->m_pTexture->Draw(dc, kFabricFlags, &rect, &form, origin);
  }
  for (int i = 0; i < layer.m_aTextBlocks.GetSize(); ++i)
    if (LTextBlock* b = layer.m_aTextBlocks[i]) b->Draw(dc);
}

void draw_through_opengl(LLayer& layer) {
  // Built on the first call only. If opening fails then, it is not tried again and later calls
  // skip the OpenGL drawing.
  static GlSession session;
  if (!session.open()) return;
  Picture picture;
  // This rectangle is in layer units, 320 by 320, unlike the pixel rectangle of the software
  // drawing.
  RECT rect{0, 0, static_cast<LONG>(kPicturePixels / kPixelsPerUnit),
            static_cast<LONG>(kPicturePixels / kPixelsPerUnit)};
  layer.DrawOpenGL(CPoint(0, 0), kPixelsPerUnit, &rect, kDrawCurvesAndRegions, picture.dc());
}

}  // namespace

void DrawLayer(LLayer& layer) {
  draw_on_software_dc(layer);
  draw_through_opengl(layer);
}

CleanModule::CleanModule() : m_previous(quorl::SetMessageHandler(this)) {
  forget_host();
  // An earlier execution that aborted part way never reached its clean-up.
  delete_registered(LLayer::DBTexture);
  delete_registered(LLayer::DBSurface);
}

// Objects declared after the module in a target are destroyed before this runs, so declare the
// module first or their textures count as left behind.
CleanModule::~CleanModule() {
  const int textures = delete_registered(LLayer::DBTexture);
  const int surfaces = delete_registered(LLayer::DBSurface);
  forget_host();
  quorl::SetMessageHandler(m_previous);
  if (textures || surfaces) {
    std::fprintf(stderr,
                 "left registered after their owner was deleted: %d textures, %d surfaces\n",
                 textures, surfaces);
    std::abort();
  }
}

// Answers at once with the box's default button, so no execution waits for a user.
int CleanModule::Show(const char*, const char*, UINT type) { return quorl::DefaultButton(type); }

void CleanModule::Beep(UINT) {}

// The default arguments, null and 0, make an empty range and so an empty file.
MemoryFile::MemoryFile(const std::uint8_t* data, std::size_t size)
    : m_h(quorl::CreateMemoryFile(std::vector<BYTE>(data, data + size))) {}

MemoryFile::~MemoryFile() { CloseHandle(m_h); }

}  // namespace quorlfuzz
