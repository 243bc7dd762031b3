// Block transfers: BitBlt, StretchBlt, PatBlt and the two DIB calls, with
// ternary raster operations and the stretch modes.
#include <quorl/platform/raster/dc_p.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>

using quorl::detail::DeviceContext;
using quorl::detail::FindDC;
using quorl::detail::kColorBits;
using quorl::detail::PixelOfColor;
using quorl::detail::PixelOp;
using quorl::detail::RasterTarget;
using quorl::detail::SaturatingAdd;
using quorl::detail::SpanPainter;
using quorl::detail::Surface;

namespace {

using i64 = std::int64_t;

constexpr int kMaxDibSide = 65535;
// Source boxes of DIB calls lie within this far of the image.
constexpr int kMaxSourceReach = 1 << 24;

bool within_reach(std::initializer_list<int> values) {
  for (int v : values)
    if (v < -kMaxSourceReach || v > kMaxSourceReach) return false;
  return true;
}

// Source pixels, top row first: rows first_row .. first_row+rows-1 of an
// image of width x height, in bytes B, G, R (and X for 32 bits).
struct PixelSource {
  const BYTE* first = nullptr;  // row first_row
  std::ptrdiff_t stride = 0;
  int bytes_per_pixel = 4;
  int width = 0;
  int height = 0;
  int first_row = 0;
  int rows = 0;

  bool Has(int x, int y) const {
    return x >= 0 && x < width && y >= first_row && y < first_row + rows && y >= 0 && y < height;
  }
  std::uint32_t At(int x, int y) const {
    const BYTE* p = first + (y - first_row) * stride + x * bytes_per_pixel;
    return p[0] | (p[1] << 8) | (static_cast<std::uint32_t>(p[2]) << 16);
  }
};

PixelSource source_of(const Surface& s) {
  return PixelSource{s.bits, s.stride, 4, s.width, s.height, 0, s.height};
}

// A ternary raster operation: bit (4 P + 2 S + D) of the code byte is the
// result for those pattern, source and destination bits.
class Rop3 {
 public:
  explicit Rop3(DWORD rop) : m_code((rop >> 16) & 0xFF) {}
  bool UsesSource() const { return ((m_code >> 2) & 0x33) != (m_code & 0x33); }
  bool UsesPattern() const { return ((m_code >> 4) & 0x0F) != (m_code & 0x0F); }
  bool IsSourceCopy() const { return m_code == 0xCC; }
  // The operation with the source bit fixed at 0: a binary operation of
  // pattern and destination, as SetROP2 numbers them.
  int AsRop2() const {
    unsigned table = 0;
    for (unsigned p = 0; p < 2; ++p)
      for (unsigned d = 0; d < 2; ++d)
        if ((m_code >> (4 * p + d)) & 1) table |= 1u << (2 * p + d);
    return static_cast<int>(table) + 1;
  }
  std::uint32_t Apply(std::uint32_t p, std::uint32_t s, std::uint32_t d) const {
    switch (m_code) {
      case 0xCC:
        return s;
      case 0x88:
        return s & d;
      case 0x66:
        return s ^ d;
      case 0xEE:
        return s | d;
      default:
        break;
    }
    std::uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
      if (!((m_code >> i) & 1)) continue;
      r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & kColorBits;
  }

 private:
  unsigned m_code;
};

// Source columns (or rows) for each destination one: the nearest, or the
// run [first, end) that a shrink drops onto it.
struct AxisMap {
  std::vector<int> first;
  std::vector<int> end;
};

AxisMap map_axis(int d0, int count, int dest_len, int s0, int src_len, bool flip, bool combine,
                 int dest_origin) {
  AxisMap m;
  m.first.resize(static_cast<size_t>(count));
  m.end.resize(static_cast<size_t>(count));
  const bool runs = combine && src_len > dest_len;
  for (int k = 0; k < count; ++k) {
    i64 i = (d0 + k) - dest_origin;
    if (flip) i = dest_len - 1 - i;
    if (runs) {
      m.first[k] = s0 + static_cast<int>(i * src_len / dest_len);
      m.end[k] = s0 + static_cast<int>((i + 1) * src_len / dest_len);
    } else {
      m.first[k] = s0 + static_cast<int>((2 * i + 1) * src_len / (2 * i64{dest_len}));
      m.end[k] = m.first[k] + 1;
    }
  }
  return m;
}

// SRCCOPY at 1:1 into a rectangular clip: each row's pixels that the
// source has, straight across.
void copy_unscaled(const RasterTarget& target, const PixelSource& src, int x0, int y0, int x1,
                   int y1, int sx, int sy) {
  const int cx0 = static_cast<int>(std::max<i64>(x0, i64{x0} - sx));
  const int cx1 = static_cast<int>(std::min<i64>(x1, i64{x0} - sx + src.width));
  if (cx0 >= cx1) return;
  for (int y = y0; y < y1; ++y) {
    const int row = sy + (y - y0);
    if (!src.Has(0, row)) continue;
    std::uint32_t* to = target.surface.Row(y) + cx0;
    const int n = cx1 - cx0;
    std::memcpy(to, src.first + (row - src.first_row) * src.stride + (sx + cx0 - x0) * 4,
                static_cast<size_t>(n) * 4);
    for (int i = 0; i < n; ++i) to[i] &= kColorBits;
  }
}

// The destination box [x0, x1) x [y0, y1) on the device (corners in any
// order: a reversed pair mirrors) gets the source box at (sx, sy) of
// sw x sh top-row-first pixels (negative sizes mirror).
struct Transfer {
  POINT a, b;  // destination corners
  int sx, sy, sw, sh;
};

void stretch(const RasterTarget& target, Transfer t, const PixelSource& src, Rop3 rop,
             std::uint32_t pattern, int stretch_mode) {
  bool flip_x = t.b.x < t.a.x, flip_y = t.b.y < t.a.y;
  const int dx = std::min(t.a.x, t.b.x), dy = std::min(t.a.y, t.b.y);
  const int dw = std::abs(t.b.x - t.a.x), dh = std::abs(t.b.y - t.a.y);
  if (t.sw < 0) {
    t.sx += t.sw;
    t.sw = -t.sw;
    flip_x = !flip_x;
  }
  if (t.sh < 0) {
    t.sy += t.sh;
    t.sh = -t.sh;
    flip_y = !flip_y;
  }
  if (dw == 0 || dh == 0 || t.sw == 0 || t.sh == 0 || target.clip.IsEmpty()) return;
  const RECT& clip = target.clip.Bounds();
  const int x0 = std::max<int>(dx, clip.left), x1 = std::min<int>(dx + dw, clip.right);
  const int y0 = std::max<int>(dy, clip.top), y1 = std::min<int>(dy + dh, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  if (!flip_x && !flip_y && dw == t.sw && dh == t.sh && rop.IsSourceCopy() && target.rect_clip &&
      src.bytes_per_pixel == 4) {
    copy_unscaled(target, src, x0, y0, x1, y1, t.sx + (x0 - dx), t.sy + (y0 - dy));
    return;
  }
  const bool combine = stretch_mode == BLACKONWHITE || stretch_mode == WHITEONBLACK;
  const bool use_and = stretch_mode == BLACKONWHITE;
  const AxisMap cols = map_axis(x0, x1 - x0, dw, t.sx, t.sw, flip_x, combine, dx);
  const AxisMap rows = map_axis(y0, y1 - y0, dh, t.sy, t.sh, flip_y, combine, dy);

  // The source pixel (or what a shrink folds together) of a destination
  // pixel; false where the source box leaves the image.
  auto sample = [&](int col, int row, std::uint32_t* s) {
    const int c0 = cols.first[col], c1 = cols.end[col], r0 = rows.first[row], r1 = rows.end[row];
    if (!src.Has(c0, r0) || !src.Has(c1 - 1, r1 - 1)) return false;
    if (c1 - c0 == 1 && r1 - r0 == 1) {
      *s = src.At(c0, r0);
      return true;
    }
    std::uint32_t v = use_and ? kColorBits : 0;
    for (int r = r0; r < r1; ++r)
      for (int c = c0; c < c1; ++c) v = use_and ? (v & src.At(c, r)) : (v | src.At(c, r));
    *s = v;
    return true;
  };
  auto span = [&](int y, int a, int e) {
    std::uint32_t* row = target.surface.Row(y);
    for (int x = a; x < e; ++x) {
      std::uint32_t s;
      if (sample(x - x0, y - y0, &s)) row[x] = rop.Apply(pattern, s, row[x]);
    }
  };
  for (int y = y0; y < y1; ++y) {
    if (target.rect_clip) {
      span(y, x0, x1);
      continue;
    }
    int n = 0;
    const int* xs = target.clip.RowSpans(y, &n);
    for (int i = 0; i < n; i += 2) {
      const int a = std::max(x0, xs[i]), e = std::min(x1, xs[i + 1]);
      if (a < e) span(y, a, e);
    }
  }
}

std::uint32_t pattern_of(const DeviceContext& dc) {
  return PixelOfColor(dc.state.brush.get()->color);
}

bool pattern_is_null(const DeviceContext& dc) { return dc.state.brush.get()->style == BS_NULL; }

// A DIB's layout: 24 or 32 bits, BI_RGB, rows padded to 4 bytes.
struct DibLayout {
  int width = 0;
  int height = 0;
  bool bottom_up = true;
  int bytes_per_pixel = 0;
  std::ptrdiff_t row_bytes = 0;
};

bool dib_layout(const BITMAPINFO* bmi, UINT usage, DibLayout* out) {
  if (!bmi || usage != DIB_RGB_COLORS) return false;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biCompression != BI_RGB ||
      (h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth <= 0 || h.biWidth > kMaxDibSide ||
      h.biHeight == 0 || h.biHeight < -kMaxDibSide || h.biHeight > kMaxDibSide)
    return false;
  out->width = h.biWidth;
  out->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  out->bottom_up = h.biHeight > 0;
  out->bytes_per_pixel = h.biBitCount / 8;
  out->row_bytes = ((static_cast<std::ptrdiff_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  return true;
}

// The image rows that `lines` rows of bits from scan line `start` hold;
// scan lines count from the bottom of a bottom-up image.
PixelSource dib_source(const DibLayout& l, const void* bits, int start, int lines) {
  PixelSource s;
  s.bytes_per_pixel = l.bytes_per_pixel;
  s.width = l.width;
  s.height = l.height;
  s.rows = lines;
  const auto* base = static_cast<const BYTE*>(bits);
  if (l.bottom_up) {
    s.first_row = l.height - start - lines;
    s.first = base + (lines - 1) * l.row_bytes;
    s.stride = -l.row_bytes;
  } else {
    s.first_row = start;
    s.first = base;
    s.stride = l.row_bytes;
  }
  return s;
}

// The top row, counted from the top, of a source box of h rows whose
// lower-left corner is at y counted from the bottom of a bottom-up image.
int top_row_of(const DibLayout& l, int y, int h) { return l.bottom_up ? l.height - y - h : y; }

// The source pixels of a DC, copied first when they are the destination's
// own, so that an overlapping copy reads the picture as it was.
struct DcSource {
  PixelSource pixels;
  std::vector<std::uint32_t> copy;
};

bool dc_source(DeviceContext& src, const Surface& dest, DcSource* out) {
  const Surface s = src.GetSurface();
  if (!s.bits) return false;
  out->pixels = source_of(s);
  if (s.bits == dest.bits) {
    out->copy.resize(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y)
      std::memcpy(&out->copy[static_cast<size_t>(y) * s.width], s.Row(y),
                  static_cast<size_t>(s.width) * 4);
    out->pixels.first = reinterpret_cast<const BYTE*>(out->copy.data());
    out->pixels.stride = static_cast<std::ptrdiff_t>(s.width) * 4;
  }
  return true;
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DeviceContext* dc = FindDC(hdc);
  const Rop3 op(rop);
  if (!dc || op.UsesSource()) return FALSE;
  if (op.UsesPattern() && pattern_is_null(*dc)) return TRUE;
  const POINT a = dc->ToDevice(x, y), b = dc->ToDevice(SaturatingAdd(x, w), SaturatingAdd(y, h));
  const RasterTarget& target = dc->Target();
  SpanPainter painter(target, PixelOp::FromRop2(op.AsRop2(), dc->state.brush.get()->color));
  const RECT& visible = target.clip.Bounds();
  for (int row = std::max<int>(std::min(a.y, b.y), visible.top);
       row < std::min<int>(std::max(a.y, b.y), visible.bottom); ++row)
    painter.Span(row, std::min(a.x, b.x), std::max(a.x, b.x));
  return TRUE;
}

namespace {

// A source DC's device box at sa, sw x sh, onto the destination's device
// corners a and b.
BOOL transfer(DeviceContext& d, POINT a, POINT b, DeviceContext& s, POINT sa, int sw, int sh,
              Rop3 op) {
  const RasterTarget& target = d.Target();
  DcSource source;
  if (!dc_source(s, target.surface, &source)) return FALSE;
  stretch(target, Transfer{a, b, sa.x, sa.y, sw, sh}, source.pixels, op, pattern_of(d),
          d.state.stretch_mode);
  return TRUE;
}

}  // namespace

BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1,
                DWORD rop) {
  const Rop3 op(rop);
  if (!op.UsesSource()) return !src || FindDC(src) ? PatBlt(dst, x, y, cx, cy, rop) : FALSE;
  DeviceContext* d = FindDC(dst);
  DeviceContext* s = FindDC(src);
  if (!d || !s) return FALSE;
  const POINT sa = s->ToDevice(x1, y1),
              sb = s->ToDevice(SaturatingAdd(x1, cx1), SaturatingAdd(y1, cy1));
  return transfer(*d, d->ToDevice(x, y), d->ToDevice(SaturatingAdd(x, cx), SaturatingAdd(y, cy)),
                  *s, sa, sb.x - sa.x, sb.y - sa.y, op);
}

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
  const Rop3 op(rop);
  if (!op.UsesSource()) return !src || FindDC(src) ? PatBlt(dst, x, y, cx, cy, rop) : FALSE;
  DeviceContext* d = FindDC(dst);
  DeviceContext* s = FindDC(src);
  if (!d || !s) return FALSE;
  // The source box is as large in the source's device pixels as the
  // destination box is in the destination's.
  const POINT a = d->ToDevice(x, y), b = d->ToDevice(SaturatingAdd(x, cx), SaturatingAdd(y, cy));
  return transfer(*d, a, b, *s, s->ToDevice(x1, y1), b.x - a.x, b.y - a.y, op);
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* bmi,
                      UINT colorUse) {
  DeviceContext* dc = FindDC(hdc);
  DibLayout l;
  if (!dc || !bits || !dib_layout(bmi, colorUse, &l) || w > kMaxDibSide || h > kMaxDibSide ||
      startScan >= static_cast<UINT>(l.height) || lines == 0 || !within_reach({xSrc, ySrc}))
    return 0;
  const int start = static_cast<int>(startScan);
  const int count = static_cast<int>(std::min<UINT>(lines, static_cast<UINT>(l.height - start)));
  const PixelSource src = dib_source(l, bits, start, count);
  const POINT o = dc->ToDevice(xDest, yDest);
  const int iw = static_cast<int>(w), ih = static_cast<int>(h);
  const Transfer t{o, POINT{o.x + iw, o.y + ih}, xSrc, top_row_of(l, ySrc, ih), iw, ih};
  stretch(dc->Target(), t, src, Rop3(SRCCOPY), 0, COLORONCOLOR);
  return count;
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage,
                  DWORD rop) {
  DeviceContext* dc = FindDC(hdc);
  DibLayout l;
  const Rop3 op(rop);
  if (!dc || !dib_layout(bmi, usage, &l) || (op.UsesSource() && !bits) ||
      !within_reach({xSrc, ySrc, srcWidth, srcHeight}))
    return 0;
  if (!op.UsesSource()) return PatBlt(hdc, xDest, yDest, destWidth, destHeight, rop) ? l.height : 0;
  const PixelSource src = dib_source(l, bits, 0, l.height);
  // A mirrored source box is first made upright: its lower-left corner
  // then tells the rows it takes.
  int sy = ySrc, sh = srcHeight;
  bool flip = false;
  if (sh < 0) {
    sy += sh;
    sh = -sh;
    flip = true;
  }
  const int top = top_row_of(l, sy, sh);
  const Transfer t{dc->ToDevice(xDest, yDest),
                   dc->ToDevice(SaturatingAdd(xDest, destWidth), SaturatingAdd(yDest, destHeight)),
                   xSrc,
                   flip ? top + sh : top,
                   srcWidth,
                   flip ? -sh : sh};
  stretch(dc->Target(), t, src, op, pattern_of(*dc), dc->state.stretch_mode);
  return sh;
}
