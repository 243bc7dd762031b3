// A small 32-bit picture behind a memory DC for the region drawing tests,
// read back through the bitmap's own memory.
#pragma once

#include <quorl/platform/gdi.h>

#include <cstdint>
#include <random>
#include <vector>

class RegionCanvas {
 public:
  RegionCanvas(int width, int height) : m_width(width), m_height(height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;  // top row first
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<std::uint32_t*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
    for (int i = 0; i < width * height; ++i) m_bits[i] = 0xFFFFFF;
  }
  ~RegionCanvas() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  RegionCanvas(const RegionCanvas&) = delete;
  RegionCanvas& operator=(const RegionCanvas&) = delete;

  HDC dc() const { return m_dc; }
  int width() const { return m_width; }
  int height() const { return m_height; }

  // The pixel as a COLORREF.
  COLORREF At(int x, int y) const {
    const std::uint32_t p = m_bits[static_cast<size_t>(y) * m_width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) out.push_back(At(x, y));
    return out;
  }
  // Every pixel a pseudo-random colour from a fixed seed.
  void FillNoise(unsigned seed) {
    std::mt19937 rng(seed);
    for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = rng() & 0xFFFFFF;
  }

 private:
  int m_width, m_height;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
  std::uint32_t* m_bits = nullptr;
};
