// The rasteriser behind the device context: pixel views, raster
// operations, clipped span painting, polygon scan conversion, cosmetic and
// wide lines, and the flattening of curves.
#pragma once

#include <quorl/platform/raster/span_region_p.h>
#include <quorl/platform/win32.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorl::detail {

// Device coordinates are held within +-kMaxDeviceCoord, so that the exact
// integer arithmetic of lines and polygon edges cannot overflow.
constexpr int kMaxDeviceCoord = 1 << 23;

inline int ClampCoord(long long v) {
  return v < -kMaxDeviceCoord  ? -kMaxDeviceCoord
         : v > kMaxDeviceCoord ? kMaxDeviceCoord
                               : static_cast<int>(v);
}

// 32-bit pixels, top row first; stride is negative for memory that holds
// the bottom row first.
struct Surface {
  BYTE* bits = nullptr;  // the top row
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;

  std::uint32_t* Row(int y) const {
    return reinterpret_cast<std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(y) * stride);
  }
};

// A pixel is 0x00RRGGBB in memory order B, G, R, X; COLORREF is 0x00BBGGRR.
constexpr std::uint32_t kColorBits = 0x00FFFFFF;
constexpr std::uint32_t PixelOfColor(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColorOfPixel(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// A binary raster operation with a fixed pen or brush colour. Each of the
// sixteen is a truth table over pen bit and destination bit, so with the
// pen fixed it reduces to dst' = a ^ (dst & k), computed on all 24 colour
// bits at once; the X byte is kept by the operations that read the
// destination and comes out 0 from the others.
struct PixelOp {
  std::uint32_t a = 0;
  std::uint32_t k = 0;

  static PixelOp FromRop2(int rop2, COLORREF color);
  std::uint32_t Apply(std::uint32_t d) const { return a ^ (d & k); }
};

// Where drawing lands: a surface and the pixels of it that may change.
struct RasterTarget {
  Surface surface;
  Region clip;  // always within the surface
  bool rect_clip = true;
};

// Paints rows of spans through a raster operation, clipped to the target.
class SpanPainter : public SpanSink {
 public:
  SpanPainter(const RasterTarget& target, PixelOp op) : m_target(target), m_op(op) {}
  void Row(int y, const int* xs, int n) override;
  void Span(int y, int x0, int x1);

 private:
  const RasterTarget& m_target;
  PixelOp m_op;
};

// A point in 1/256 device pixels: polygons with fractional vertices (wide
// strokes) and integer ones (paths, polygons) share one scan converter.
constexpr int kFixShift = 8;
struct FixPoint {
  std::int64_t x;
  std::int64_t y;
};
inline FixPoint FixOf(const POINT& p) {
  return FixPoint{static_cast<std::int64_t>(p.x) * (1 << kFixShift),
                  static_cast<std::int64_t>(p.y) * (1 << kFixShift)};
}
FixPoint FixOf(double x, double y);

enum class FillRule { kAlternate, kWinding };

// Closed polygons: polygon i is counts[i] consecutive points.
struct PolygonSet {
  std::vector<FixPoint> points;
  std::vector<int> counts;

  void Add(const POINT* pts, int n);
  // Rows whose pixel centres some edge spans: [*top, *bottom); false when none.
  bool RowRange(int* top, int* bottom) const;
};

// Sends the pixels whose centres lie inside by the rule, rows top ..
// bottom-1 only. A centre on a left edge is inside, on a right edge
// outside, so polygons that share an edge share no pixel.
void ScanPolygons(const PolygonSet& polys, FillRule rule, int top, int bottom, SpanSink& sink);

// One-pixel lines. A dash pattern alternates `on` pixels of pen colour and
// `off` pixels of gap (painted with the gap operation, or left alone when
// there is none); the phase carries on from segment to segment.
struct DashPattern {
  int on = 0;  // 0: solid
  int off = 0;
};

class LinePainter {
 public:
  LinePainter(const RasterTarget& target, PixelOp pen, const PixelOp* gap, DashPattern dash,
              int* phase)
      : m_target(target), m_pen(pen), m_gap(gap), m_dash(dash), m_phase(phase) {}
  // The pixels from a towards b, b's own pixel left out.
  void Segment(POINT a, POINT b);
  // Segments through pts; closed adds the one back to pts[0].
  void Polyline(const POINT* pts, int n, bool closed);

 private:
  const RasterTarget& m_target;
  PixelOp m_pen;
  const PixelOp* m_gap;
  DashPattern m_dash;
  int* m_phase;
};

// A polyline of width `width` device pixels with round joins and ends,
// every covered pixel painted once.
void StrokeWide(const RasterTarget& target, PixelOp op, const POINT* pts, int n, bool closed,
                double width);

// --- curves -----------------------------------------------------------------

constexpr double kFullTurn = 6.283185307179586;

struct DPoint {
  double x;
  double y;
};
POINT RoundPoint(DPoint p);

// Appends the points of the flattened cubic after p[0], ending at p[3].
void FlattenCubic(const DPoint p[4], std::vector<POINT>& out);

// An arc of the ellipse (cx + rx cos t, cy - ry sin t): t grows counter-
// clockwise as seen on the screen, from start through sweep, which is
// positive counter-clockwise, negative clockwise, at most a full turn.
struct EllipseArc {
  double cx, cy, rx, ry;
  double start, sweep;
};
// The arc between the rays from the centre through two radial points, the
// whole ellipse when they coincide.
EllipseArc ArcBetweenRays(double cx, double cy, double rx, double ry, POINT from, POINT to,
                          bool clockwise);
// The arc's points from its start to its end, rounded to pixels, with at
// most a quarter pixel of chord error before rounding.
void FlattenArc(const EllipseArc& arc, std::vector<POINT>& out);
// The arc as cubic Beziers of at most a quarter turn: 1 + 3k points.
void ArcBeziers(const EllipseArc& arc, std::vector<DPoint>& out);

}  // namespace quorl::detail
