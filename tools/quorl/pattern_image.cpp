// Painting the demo's patterns with GDI and writing them as BMP files.
#include "pattern_image.h"

#include <quorl/fill/bitmap.h>
#include <quorl/platform/gdi.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace quorl::cli {
namespace {

// A memory device context with a bitmap of its own.
class Canvas {
 public:
  Canvas(int w, int h) : m_w(w), m_h(h), m_dc(CreateCompatibleDC(nullptr)) {
    m_bitmap = CreateCompatibleBitmap(m_dc, w, h);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  ~Canvas() {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return m_dc; }
  int width() const { return m_w; }
  int height() const { return m_h; }

  void Fill(int x0, int y0, int x1, int y1, COLORREF c) const {
    const RECT rc{x0, y0, x1, y1};
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(m_dc, &rc, brush);
    DeleteObject(brush);
  }

  void Disc(int cx, int cy, int r, COLORREF c) const {
    HBRUSH brush = CreateSolidBrush(c);
    HPEN pen = CreatePen(PS_SOLID, 1, c);
    HGDIOBJ oldBrush = SelectObject(m_dc, brush), oldPen = SelectObject(m_dc, pen);
    Ellipse(m_dc, cx - r, cy - r, cx + r, cy + r);
    SelectObject(m_dc, oldBrush);
    SelectObject(m_dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }

 private:
  int m_w, m_h;
  HDC m_dc;
  HBITMAP m_bitmap;
  HGDIOBJ m_old;
};

void PaintPlaid(const Canvas& c) {
  c.Fill(0, 0, 64, 64, RGB(176, 32, 42));
  // Crossing bands: a wide dark green one and a thin yellow one each way.
  c.Fill(0, 20, 64, 36, RGB(22, 78, 48));
  c.Fill(20, 0, 36, 64, RGB(22, 78, 48));
  c.Fill(0, 50, 64, 53, RGB(236, 200, 60));
  c.Fill(50, 0, 53, 64, RGB(236, 200, 60));
  c.Fill(20, 20, 36, 36, RGB(14, 46, 30));
}

void PaintDots(const Canvas& c) {
  c.Fill(0, 0, 32, 32, RGB(255, 255, 255));
  c.Disc(8, 8, 5, RGB(30, 40, 110));
  c.Disc(24, 24, 5, RGB(30, 40, 110));
}

void PaintFolds(const Canvas& c) {
  // Grey falling and rising across the width: folds that shade the fabric.
  for (int x = 0; x < 64; ++x) {
    const int d = x < 32 ? x : 63 - x;
    const BYTE v = static_cast<BYTE>(72 + d * 4);
    c.Fill(x, 0, x + 1, 64, RGB(v, v, v));
  }
}

// The canvas as a 24-bit bottom-up BMP file.
std::vector<BYTE> BmpImage(const Canvas& c) {
  const int rowBytes = AfxScanLineWidth(c.width());
  const DWORD pixelBytes = static_cast<DWORD>(rowBytes) * c.height();
  BITMAPFILEHEADER file{};
  BITMAPINFOHEADER info{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + pixelBytes;
  info.biSize = sizeof info;
  info.biWidth = c.width();
  info.biHeight = c.height();
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = pixelBytes;
  std::vector<BYTE> image(file.bfSize, 0);
  std::memcpy(image.data(), &file, sizeof file);
  std::memcpy(image.data() + sizeof file, &info, sizeof info);
  for (int y = 0; y < c.height(); ++y) {
    BYTE* row = image.data() + file.bfOffBits + static_cast<std::size_t>(c.height() - 1 - y) * rowBytes;
    for (int x = 0; x < c.width(); ++x) {
      const COLORREF px = GetPixel(c.dc(), x, y);
      row[3 * x] = GetBValue(px);
      row[3 * x + 1] = GetGValue(px);
      row[3 * x + 2] = GetRValue(px);
    }
  }
  return image;
}

}  // namespace

bool WritePatternBmp(Pattern pattern, const std::string& path, std::string& error) {
  const int side = pattern == Pattern::kDots ? 32 : 64;
  Canvas canvas(side, side);
  switch (pattern) {
    case Pattern::kPlaid: PaintPlaid(canvas); break;
    case Pattern::kDots: PaintDots(canvas); break;
    case Pattern::kFolds: PaintFolds(canvas); break;
  }
  const std::vector<BYTE> image = BmpImage(canvas);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(image.data(), 1, image.size(), f) == image.size();
  if (f && std::fclose(f) != 0) return error = "cannot write " + path, false;
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace quorl::cli
