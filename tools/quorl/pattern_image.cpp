// Painting the demo's patterns with GDI and writing them as BMP files.
#include "pattern_image.h"

#include "memory_canvas.h"

#include <quorl/fill/bitmap.h>
#include <quorl/platform/gdi.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace quorl::cli {
namespace {

// Paints small square pattern tiles with GDI on a memory canvas and writes them as 24-bit BMP
// files. WritePatternBmp picks the tile's side, lets one painter cover the canvas, builds the
// whole file in memory and only then opens the path, so a canvas that fails leaves an existing
// file untouched. The painters share Fill, whose right and bottom edges are exclusive: bands given
// as 20 to 36 cover pixels 20 through 35.
void Fill(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  const RECT rc{x0, y0, x1, y1};
  HBRUSH brush = CreateSolidBrush(c);
  FillRect(dc, &rc, brush);
  DeleteObject(brush);
}

void Disc(HDC dc, int cx, int cy, int r, COLORREF c) {
  HBRUSH brush = CreateSolidBrush(c);
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
  Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
  // Brush and pen are deselected first, as GDI objects must not be deleted while a DC holds them.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void PaintPlaid(HDC c) {
  Fill(c, 0, 0, 64, 64, RGB(176, 32, 42));
  // Crossing bands: a wide dark green one and a thin yellow one each way.
  Fill(c, 0, 20, 64, 36, RGB(22, 78, 48));
  Fill(c, 20, 0, 36, 64, RGB(22, 78, 48));
  Fill(c, 0, 50, 64, 53, RGB(236, 200, 60));
  Fill(c, 50, 0, 53, 64, RGB(236, 200, 60));
  // Painted last, to darken the square where the two green bands cross.
  Fill(c, 20, 20, 36, 36, RGB(14, 46, 30));
}

void PaintDots(HDC c) {
  Fill(c, 0, 0, 32, 32, RGB(255, 255, 255));
  Disc(c, 8, 8, 5, RGB(30, 40, 110));
  // Half a tile from the first disc both ways, so repeated tiles give evenly staggered dots.
  Disc(c, 24, 24, 5, RGB(30, 40, 110));
}

void PaintFolds(HDC c) {
  // Grey falling and rising across the width: folds that shade the fabric.
  for (int x = 0; x < 64; ++x) {
    // d climbs from 0 to 31 and falls back to 0, so the grey runs from 72 to 196 and back. Both
    // edge columns are 72, which hides the seam between tiles.
    const int d = x < 32 ? x : 63 - x;
    const BYTE v = static_cast<BYTE>(72 + d * 4);
    Fill(c, x, 0, x + 1, 64, RGB(v, v, v));
  }
}

// The canvas as a 24-bit bottom-up BMP file.
std::vector<BYTE> BmpImage(const MemoryCanvas& c) {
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
    // A positive biHeight means the bottom row is stored first, so canvas row 0 goes to the last
    // row of the file.
    BYTE* row =
        image.data() + file.bfOffBits + static_cast<std::size_t>(c.height() - 1 - y) * rowBytes;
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
  MemoryCanvas canvas(side, side);
  if (!canvas.ok()) return error = "no memory to paint " + path, false;
  switch (pattern) {
    case Pattern::kPlaid:
      PaintPlaid(canvas.dc());
      break;
    case Pattern::kDots:
      PaintDots(canvas.dc());
      break;
    case Pattern::kFolds:
      PaintFolds(canvas.dc());
      break;
  }
  const std::vector<BYTE> image = BmpImage(canvas);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const bool ok = f && std::fwrite(image.data(), 1, image.size(), f) == image.size();
  // Closing flushes buffered bytes, so its failure counts as a failed write too.
  if (f && std::fclose(f) != 0) return error = "cannot write " + path, false;
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace quorl::cli
