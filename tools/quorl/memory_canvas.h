// A picture of its own on a memory device context: a 32-bit bitmap of the
// given size selected into a new memory DC, both released with the object.
#pragma once

#include <quorl/platform/gdi.h>

namespace quorl::cli {

class MemoryCanvas {
 public:
  // Starts white.
  MemoryCanvas(int width, int height)
      : m_width(width), m_height(height), m_dc(CreateCompatibleDC(nullptr)) {
    // A DIB section, so that its pixels can be read (GetObjectA's bmBits).
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = m_dc ? CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    m_old = m_bitmap ? SelectObject(m_dc, m_bitmap) : nullptr;
    if (m_bitmap) PatBlt(m_dc, 0, 0, width, height, WHITENESS);
  }
  ~MemoryCanvas() {
    if (m_old) SelectObject(m_dc, m_old);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_dc) DeleteDC(m_dc);
  }
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;

  // False when the DC or its bitmap could not be made.
  bool ok() const { return m_bitmap != nullptr; }
  HDC dc() const { return m_dc; }
  // Its pixels through GetObjectA: B, G, R, X, top row first.
  HBITMAP bitmap() const { return m_bitmap; }
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  int m_width, m_height;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

}  // namespace quorl::cli
