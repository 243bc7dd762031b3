// Tiled rendering: each tile is a screen-sized bitmap that the memory
// context renders into directly, with the layers moved by the tile's
// place in the picture; tile rows are gathered into bands of whole rows.
#include <quorl/gl/tiled_render.h>

#include <quorl/geometry/device_units_p.h>

#include <quorl/gl/gl_context_p.h>
#include <quorl/model/LLayer.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/platform/window.h>

#include <quorl/gl/layer_render_p.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace quorl {

namespace {

// A top-down 32-bit bitmap of the screen's size on a memory DC of its own.
class TileCanvas {
 public:
  TileCanvas(int width, int height) : m_dc(CreateCompatibleDC(nullptr)) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = width;
    bmi.bmiHeader.biHeight = -height;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_bitmap = m_dc ? CreateDIBSection(m_dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    m_bits = static_cast<BYTE*>(bits);
    if (m_bitmap) m_old = SelectObject(m_dc, m_bitmap);
  }
  ~TileCanvas() {
    if (m_old) SelectObject(m_dc, m_old);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_dc) DeleteDC(m_dc);
  }
  TileCanvas(const TileCanvas&) = delete;
  TileCanvas& operator=(const TileCanvas&) = delete;

  bool ok() const { return m_bits != nullptr; }
  HDC dc() const { return m_dc; }
  const BYTE* bits() const { return m_bits; }

 private:
  HDC m_dc;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_old = nullptr;
  BYTE* m_bits = nullptr;
};

int tiles_for(int length, int tile) { return length / tile + (length % tile != 0); }

// The drawing-unit area of the whole picture, as one rendering of it
// would be given: from the origin, whole units covering every pixel.
// A tiny scale or a far origin puts the far corner beyond the int range:
// it is computed in doubles and held within it.
RECT picture_area(const TiledPicture& p) {
  const auto far = [&](LONG from, int pixels) {
    const double units = std::min(std::ceil(pixels / p.scale),
                                  static_cast<double>(std::numeric_limits<LONG>::max() / 2));
    return quorl::detail::TruncToLong(from + units);
  };
  return RECT{p.origin.x, p.origin.y, far(p.origin.x, p.width), far(p.origin.y, p.height)};
}

// Renders the tile whose top-left pixel is (x, y) of the picture.
void render_tile(LLayer* const* layers, int count, const TiledPicture& p, const TileCanvas& tile,
                 int tileW, int tileH, int x, int y) {
  const HBRUSH page = CreateSolidBrush(p.background);
  const RECT all{0, 0, tileW, tileH};
  FillRect(tile.dc(), &all, page);
  DeleteObject(page);
  // Text blocks follow the DC's viewport origin: the picture's, moved by
  // the tile's place, in whole pixels as the layers are.
  const auto place = [&](LONG origin, int tilePixel) {
    return quorl::detail::TruncToLong(std::round(-(origin * p.scale)) - tilePixel);
  };
  SetViewportOrgEx(tile.dc(), place(p.origin.x, x), place(p.origin.y, y), nullptr);
  RECT area = picture_area(p);
  CDC dc;
  dc.Attach(tile.dc());
  for (int i = 0; i < count; ++i)
    if (layers[i])
      detail::DrawLayer(*layers[i], CPoint(0, 0), p.scale, &area, p.flags, &dc, POINT{x, y});
  dc.Detach();
  SetViewportOrgEx(tile.dc(), 0, 0, nullptr);
}

}  // namespace

bool RenderTiled(LLayer* const* layers, int count, const TiledPicture& picture,
                 const PictureRows& rows, const RenderProgress& progress) {
  const int tileW = GetSystemMetrics(SM_CXSCREEN), tileH = GetSystemMetrics(SM_CYSCREEN);
  if (picture.width <= 0 || picture.height <= 0 || !(picture.scale > 0) ||
      !std::isfinite(picture.scale) || count < 0 || (count > 0 && !layers) || !rows || tileW <= 0 ||
      tileH <= 0 || !detail::GlHandles().hMemRC)
    return false;
  const int across = tiles_for(picture.width, tileW), down = tiles_for(picture.height, tileH);
  // A row's bytes and the count of tiles are ints.
  constexpr int kMost = std::numeric_limits<int>::max();
  if (picture.width > kMost / 4 || static_cast<long long>(across) * down > kMost) return false;
  const int total = across * down;
  TileCanvas tile(tileW, tileH);
  if (!tile.ok()) return false;
  const int tileStride = tileW * 4;
  // One tile across is itself the band; else the tiles' rows are gathered.
  std::vector<BYTE> band;
  if (across > 1) {
    try {
      band.resize(static_cast<size_t>(picture.width) * 4 * tileH);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  const int bandStride = picture.width * 4;
  int done = 0;
  for (int ty = 0; ty < down; ++ty) {
    const int y = ty * tileH, bandRows = std::min(tileH, picture.height - y);
    for (int tx = 0; tx < across; ++tx) {
      const int x = tx * tileW, columns = std::min(tileW, picture.width - x);
      render_tile(layers, count, picture, tile, tileW, tileH, x, y);
      if (across > 1)
        for (int r = 0; r < bandRows; ++r)
          std::memcpy(&band[static_cast<size_t>(r) * bandStride + static_cast<size_t>(x) * 4],
                      tile.bits() + static_cast<size_t>(r) * tileStride,
                      static_cast<size_t>(columns) * 4);
      ++done;
      if (progress && !progress(done, total)) return false;
    }
    const bool taken = across > 1 ? rows(band.data(), bandStride, y, bandRows)
                                  : rows(tile.bits(), tileStride, y, bandRows);
    if (!taken) return false;
  }
  return true;
}

}  // namespace quorl
