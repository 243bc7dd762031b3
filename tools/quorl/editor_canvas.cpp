// The editor's picture: shading or outlining the design on an off-screen
// window's device context, and the status line below it.
#include "editor_canvas.h"

#include <quorl/geometry/LPoint.h>
#include <quorl/gl/opengl.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/window.h>

#include <cstring>

namespace quorl::edit {
namespace {

// Draws a design on an off-screen window's device context and a line of text on a separate memory
// bitmap, and hands out the pixels of both. Open has to succeed before Render, which draws through
// the window context and OpenGL state made there. Render starts from white each time and leaves
// the context in plain pixel mapping in both modes, so later drawing can count in window pixels.
constexpr UINT kDrawCurves = 1, kDrawRegions = 2;
constexpr COLORREF kStatusPaper = RGB(228, 228, 228), kStatusInk = RGB(20, 20, 20);
constexpr int kStatusFontPixels = 14;
constexpr int kStatusIndent = 6;

void ResetMapping(HDC hdc) {
  SetMapMode(hdc, MM_TEXT);
  SetWindowOrgEx(hdc, 0, 0, nullptr);
  SetViewportOrgEx(hdc, 0, 0, nullptr);
}

// Null with a pitch of 0 when there is no bitmap to describe. Otherwise the pointer leads into the
// bitmap's own memory, so it must not be freed or kept past the bitmap.
const void* BitmapPixels(HBITMAP bitmap, int& pitch) {
  BITMAP bm{};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return pitch = 0, nullptr;
  pitch = bm.bmWidthBytes;
  return bm.bmBits;
}

}  // namespace

// Also cleans up after an Open that stopped halfway: m_glOpen decides which call gives m_dc back,
// so it is released once, and before its window goes.
EditorCanvas::~EditorCanvas() {
  if (m_glOpen)
    OpenGLClose(m_window);  // releases m_dc too
  else if (m_dc)
    ReleaseDC(m_window, m_dc);
  if (m_window) DestroyWindow(m_window);
  if (m_font) DeleteObject(m_font);
}

bool EditorCanvas::Open(int width, int height, std::string& error) {
  m_width = width;
  m_height = height;
  // The memory context is made the screen's size: the picture's is enough.
  if (!quorl::SetScreenSize(width, height)) return error = "the picture size is not usable", false;
  m_window = quorl::CreateOffscreenWindow(width, height);
  m_dc = m_window ? GetDC(m_window) : nullptr;
  if (!m_dc) return error = "no memory for the picture", false;
  if (OpenGLInit(m_window, m_dc) != 1)
    return error = "no OpenGL context for the shaded view", false;
  m_glOpen = true;

  m_status = std::make_unique<quorl::cli::MemoryCanvas>(width, kStatusHeight);
  if (!m_status->ok()) return error = "no memory for the status line", false;
  LOGFONTA font{};
  font.lfHeight = -kStatusFontPixels;
  std::strncpy(font.lfFaceName, "DejaVu Sans", LF_FACESIZE - 1);
  m_font = CreateFontIndirectA(&font);
  return true;
}

void EditorCanvas::Render(quorl::Design& design, const EditorView& view, ViewMode mode) {
  design.TellModule();
  ResetMapping(m_dc);
  // PatBlt takes logical coordinates, so the mapping has to be reset first for the fill to cover
  // the whole picture.
  PatBlt(m_dc, 0, 0, m_width, m_height, WHITENESS);
  if (mode == ViewMode::kShaded) {
    // Into the window's context: the window's picture is loaded under the
    // rendering and the result lands back in it.
    const CPoint origin(static_cast<LONG>(view.originX()), static_cast<LONG>(view.originY()));
    for (auto& layer : design.Layers())
      layer->DrawOpenGL(origin, view.scale(), nullptr, kDrawRegions | kDrawCurves, nullptr);
    ResetMapping(m_dc);
    return;
  }
  CDC dc;
  dc.Attach(m_dc);
  const int saved = dc.SaveDC();
  // Outlines get their scale and origin from the context's mapping, whereas the shaded branch
  // passes them as arguments. RestoreDC takes this mapping off again.
  view.ApplyTo(m_dc);
  for (auto& layer : design.Layers())
    for (int i = 0; i < layer->m_aCurves.GetSize(); ++i)
      if (LCurve* c = layer->m_aCurves[i]) c->Draw(&dc);
  dc.RestoreDC(saved);
  dc.Detach();
}

void EditorCanvas::SetStatus(const std::string& text) {
  if (!m_status) return;
  const HDC dc = m_status->dc();
  const int saved = SaveDC(dc);
  HBRUSH paper = CreateSolidBrush(kStatusPaper);
  RECT all{0, 0, m_width, kStatusHeight};
  FillRect(dc, &all, paper);
  DeleteObject(paper);
  // RestoreDC below also deselects the font, which leaves the destructor free to delete it.
  if (m_font) SelectObject(dc, m_font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kStatusInk);
  // The line's box is centred on the strip, one font height tall.
  const int top = (kStatusHeight - kStatusFontPixels) / 2 - 1;
  // With a 22 pixel strip and a 14 pixel font, top is (22 - 14) / 2 - 1 = 3.
  RECT line{kStatusIndent, top, m_width - kStatusIndent, kStatusHeight};
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &line, DT_LEFT | DT_SINGLELINE);
  RestoreDC(dc, saved);
}

const void* EditorCanvas::PicturePixels(int& pitch) const {
  return BitmapPixels(quorl::GetWindowBitmap(m_window), pitch);
}

const void* EditorCanvas::StatusPixels(int& pitch) const {
  return BitmapPixels(m_status ? m_status->bitmap() : nullptr, pitch);
}

}  // namespace quorl::edit
