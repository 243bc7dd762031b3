// Test device contexts over the software device context.
#include "test_dc.h"

#include <stdexcept>

namespace gltest {

// m_window stays null for a memory DC, and the other methods test it to tell the two kinds apart.
TestDC::TestDC(int width, int height, Bgr fill, DcKind kind) {
  if (kind == DcKind::kWindow) {
    m_window = quorl::CreateOffscreenWindow(width, height);
    m_dc = GetDC(m_window);
  } else {
    m_dc = CreateCompatibleDC(nullptr);
    select_new_bitmap(width, height);
  }
  if (!m_dc) throw std::runtime_error("no device context");
  Pixels().FillRows(0, height, fill);
}

TestDC::~TestDC() {
  if (m_window) {
    ReleaseDC(m_window, m_dc);
    DestroyWindow(m_window);
    return;
  }
  // GDI does not delete a bitmap that is still selected into a DC, so the DC's first bitmap goes
  // back in before m_bitmap is deleted.
  SelectObject(m_dc, m_original);
  DeleteObject(m_bitmap);
  DeleteDC(m_dc);
}

void TestDC::select_new_bitmap(int width, int height) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;  // top row first
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) throw std::runtime_error("no DIB section");
  // Selecting the new bitmap first frees the old one for deletion. Only the first call gets the
  // DC's own bitmap back from SelectObject, and m_original keeps it for the destructor.
  HGDIOBJ previous = SelectObject(m_dc, bitmap);
  if (m_bitmap)
    DeleteObject(m_bitmap);
  else
    m_original = previous;
  m_bitmap = bitmap;
}

// The bitmap is looked up on each call, so take a new view after Resize: for a memory DC, an
// earlier view points into the deleted DIB section.
PixelView TestDC::Pixels() const {
  BITMAP bm{};
  HBITMAP bitmap = m_window ? quorl::GetWindowBitmap(m_window) : m_bitmap;
  GetObjectA(bitmap, sizeof bm, &bm);
  return PixelView(static_cast<BYTE*>(bm.bmBits), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes);
}

void TestDC::Resize(int width, int height, Bgr fill) {
  if (m_window)
    MoveWindow(m_window, 0, 0, width, height, FALSE);
  else
    select_new_bitmap(width, height);
  Pixels().FillRows(0, height, fill);
}

}  // namespace gltest
