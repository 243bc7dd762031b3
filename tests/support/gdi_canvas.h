// A small 32-bit bitmap selected into a memory DC, read back through its
// pixel memory (not through the DC), for pixel tests of drawing.
#pragma once

#include <gtest/gtest.h>
#include <quorl/platform/gdi.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255))
      : m_width(width), m_height(height) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<std::uint32_t*>(bits);
    m_old = SelectObject(m_dc, m_bitmap);
    Fill(background);
  }
  ~Canvas() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return m_dc; }
  int width() const { return m_width; }
  int height() const { return m_height; }

  COLORREF At(int x, int y) const {
    const std::uint32_t p = m_bits[static_cast<size_t>(y) * m_width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  void Set(int x, int y, COLORREF c) {
    m_bits[static_cast<size_t>(y) * m_width + x] =
        (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  }
  void Fill(COLORREF c) {
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) Set(x, y, c);
  }
  // Every pixel a different pseudo-random colour, from a fixed seed.
  void FillNoise(unsigned seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) Set(x, y, rng() & 0xFFFFFF);
  }
  // Pseudo-random bytes from a fixed seed in all four bytes of every
  // pixel, the X byte included.
  void FillNoiseInEveryByte(unsigned seed) {
    std::mt19937 rng(seed);
    for (size_t i = 0; i < static_cast<size_t>(m_width) * m_height; ++i) m_bits[i] = rng();
  }
  std::vector<std::uint32_t> Pixels() const {
    return std::vector<std::uint32_t>(m_bits, m_bits + static_cast<size_t>(m_width) * m_height);
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) n += At(x, y) == c;
    return n;
  }
  // The box of the pixels that are not `background`; all -1 when none.
  RECT Extent(COLORREF background) const {
    RECT r{-1, -1, -1, -1};
    bool any = false;
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) {
        if (At(x, y) == background) continue;
        if (!any) r = RECT{x, y, x + 1, y + 1};
        any = true;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    return r;
  }
  // Rows of '#' (not background) and '.', for readable failure messages.
  std::string Picture(COLORREF background) const {
    std::string s;
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) s += At(x, y) == background ? '.' : '#';
      s += '\n';
    }
    return s;
  }

 private:
  int m_width;
  int m_height;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  std::uint32_t* m_bits = nullptr;
};

// Selects an object for the lifetime of the guard, then deletes it.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : m_dc(dc), m_object(object), m_old(SelectObject(dc, object)) {}
  ~Selected() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_object);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC m_dc;
  HGDIOBJ m_object;
  HGDIOBJ m_old;
};

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
