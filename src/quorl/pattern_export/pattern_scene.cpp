// Gathering a design's layers for export, and flattening outline segments
// to a chord tolerance.
#include <quorl/pattern_export/pattern_scene_p.h>

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LArc.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/platform/text_decode_p.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace quorl::detail {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFullTurn = 2 * kPi;
// The extent is measured on outlines flattened this finely, in drawing units.
constexpr double kExtentTolerance = 1e-3;
// Bezier flattening stops subdividing here, whatever the tolerance: a
// curve of damaged coordinates must not recurse without end.
constexpr int kMaxBezierDepth = 16;
// An arc is flattened into at most this many chords.
constexpr int kMaxArcChords = 4096;

LPoint mid(const LPoint& a, const LPoint& b) { return LPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }

// Distance of p from the line through a and b (from a where they meet).
double distance_from_chord(const LPoint& p, const LPoint& a, const LPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len = std::hypot(dx, dy);
  if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

// De Casteljau subdivision until both inner control points lie within the
// tolerance of the chord: the curve then lies within it too, as it stays
// in the hull of its control points.
void flatten_bezier(const LPoint& p0, const LPoint& p1, const LPoint& p2, const LPoint& p3,
                    double tolerance, int depth, std::vector<LPoint>& points) {
  const bool flat =
      std::max(distance_from_chord(p1, p0, p3), distance_from_chord(p2, p0, p3)) <= tolerance;
  if (flat || depth >= kMaxBezierDepth || !std::isfinite(p1.x + p1.y + p2.x + p2.y)) {
    points.push_back(p3);
    return;
  }
  const LPoint q0 = mid(p0, p1), q1 = mid(p1, p2), q2 = mid(p2, p3);
  const LPoint r0 = mid(q0, q1), r1 = mid(q1, q2);
  const LPoint s = mid(r0, r1);
  flatten_bezier(p0, q0, r0, s, tolerance, depth + 1, points);
  flatten_bezier(s, r1, q2, p3, tolerance, depth + 1, points);
}

std::string layer_name(const LLayer& layer, std::size_t index) {
  std::string name = DecodeToUtf8(layer.m_strName.GetString(), layer.m_strName.GetLength());
  if (name.empty()) name = "Layer " + std::to_string(index + 1);
  return name;
}

// A closed chain: every curve continues from the one before, and the walk
// ends where it started.
bool walk_outline(LRgn& region, std::vector<PathSegment>& outline) {
  LPoint* const start = region.GetBorderStartPoint();
  LPoint* from = start;
  for (int i = 0; from && i < region.m_aBorder.GetSize(); ++i) {
    const LCurve* c = region.m_aBorder[i];
    LPoint* to = c ? c->GetOtherPoint(from) : nullptr;
    if (!to) return false;
    outline.push_back(CurveSegment(*c, *from, *to));
    from = to;
  }
  return start && from == start && !outline.empty();
}

void include(LRect& box, bool& empty, const LPoint& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (empty) {
    box = LRect(p.x, p.y, p.x, p.y);
    empty = false;
    return;
  }
  box.left = std::min(box.left, p.x);
  box.top = std::min(box.top, p.y);
  box.right = std::max(box.right, p.x);
  box.bottom = std::max(box.bottom, p.y);
}

void include_segment(LRect& box, bool& empty, const PathSegment& s) {
  std::vector<LPoint> points{s.from};
  FlattenSegment(s, kExtentTolerance, points);
  for (const LPoint& p : points) include(box, empty, p);
}

}  // namespace

PathSegment CurveSegment(const LCurve& c, const LPoint& from, const LPoint& to) {
  PathSegment s;
  s.from = LPoint(from.x, from.y);
  s.to = LPoint(to.x, to.y);
  const bool forward = &from == c.m_pStart;
  switch (c.GetStyle()) {
    case 0:
      return s;
    case 1: {
      const LArc arc(*c.m_pStart, *c.m_pEnd, c.m_szStartOffset.cx);
      const double a0 = std::atan2(from.y - arc.m_ptCenter.y, from.x - arc.m_ptCenter.x);
      const double a1 = std::atan2(to.y - arc.m_ptCenter.y, to.x - arc.m_ptCenter.x);
      // Turning sense 1 sweeps from the curve's start with growing
      // angles; walking the curve backwards reverses the sense.
      const bool growing = (arc.m_nDirect == LArc::kCounterClockwise) == forward;
      double sweep = growing ? a1 - a0 : a0 - a1;
      // A degenerate arc, or one of coordinates that are not finite, is
      // the straight chord.
      if (arc.m_dRadius == 0 || !std::isfinite(sweep)) return s;
      while (sweep <= 0) sweep += kFullTurn;
      while (sweep > kFullTurn) sweep -= kFullTurn;
      s.kind = PathSegment::Kind::kArc;
      s.centre = LPoint(arc.m_ptCenter.x, arc.m_ptCenter.y);
      s.radius = std::hypot(from.x - arc.m_ptCenter.x, from.y - arc.m_ptCenter.y);
      s.startAngle = a0;
      s.sweep = growing ? sweep : -sweep;
      return s;
    }
    default: {
      const LPoint h1(c.m_pStart->x + c.m_szStartOffset.cx, c.m_pStart->y + c.m_szStartOffset.cy);
      const LPoint h2(c.m_pEnd->x + c.m_szEndOffset.cx, c.m_pEnd->y + c.m_szEndOffset.cy);
      s.kind = PathSegment::Kind::kBezier;
      s.handle1 = forward ? h1 : h2;
      s.handle2 = forward ? h2 : h1;
      return s;
    }
  }
}

void FlattenSegment(const PathSegment& s, double tolerance, std::vector<LPoint>& points) {
  switch (s.kind) {
    case PathSegment::Kind::kLine:
      points.push_back(s.to);
      return;
    case PathSegment::Kind::kBezier:
      flatten_bezier(s.from, s.handle1, s.handle2, s.to, tolerance, 0, points);
      return;
    case PathSegment::Kind::kArc: {
      // A chord of angle a stands r (1 - cos(a/2)) off the circle.
      const double ratio = std::clamp(1 - tolerance / s.radius, -1.0, 1.0);
      const double step = 2 * std::acos(ratio);
      int chords =
          step > 0 ? static_cast<int>(std::ceil(std::fabs(s.sweep) / step)) : kMaxArcChords;
      chords = std::clamp(chords, 1, kMaxArcChords);
      for (int i = 1; i < chords; ++i) {
        const double a = s.startAngle + s.sweep * i / chords;
        points.emplace_back(s.centre.x + s.radius * std::cos(a),
                            s.centre.y + s.radius * std::sin(a));
      }
      points.push_back(s.to);
      return;
    }
  }
}

std::vector<LPoint> FlattenOutline(const std::vector<PathSegment>& outline, double tolerance) {
  std::vector<LPoint> polygon;
  if (outline.empty()) return polygon;
  polygon.push_back(outline.front().from);
  for (const PathSegment& s : outline) FlattenSegment(s, tolerance, polygon);
  polygon.pop_back();  // the closing point is the first again
  return polygon;
}

double PolygonArea(const std::vector<LPoint>& polygon) {
  double twice = 0;
  for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
    const LPoint& a = polygon[i];
    const LPoint& b = polygon[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

bool PolygonContains(const std::vector<LPoint>& polygon, const LPoint& p) {
  bool inside = false;
  for (std::size_t i = 0, n = polygon.size(), j = n - 1; i < n; j = i++) {
    const LPoint& a = polygon[i];
    const LPoint& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

const LDye* FirstDye(const LRgn& region) {
  if (!region.m_pTexture || region.m_pTexture->GetSize() == 0) return nullptr;
  return static_cast<const LDye*>(region.m_pTexture->GetAt(0));
}

Scene GatherScene(const std::vector<LLayer*>& layers) {
  Scene scene;
  std::set<std::string> names;
  for (std::size_t li = 0; li < layers.size(); ++li) {
    LLayer* layer = layers[li];
    if (!layer) continue;
    SceneLayer out;
    out.name = layer_name(*layer, li);
    for (int i = 0; i < layer->m_aRgns.GetSize(); ++i) {
      LRgn* region = layer->m_aRgns[i];
      if (!region) continue;
      if (region->IsDirty()) region->Build();
      Piece piece;
      piece.region = region;
      if (!walk_outline(*region, piece.outline)) continue;
      // Pieces are named after their layer and numbered in it; a clash
      // with another layer's name takes the next free number.
      for (int n = static_cast<int>(out.pieces.size()) + 1;; ++n) {
        piece.name = out.name + " " + std::to_string(n);
        if (names.insert(piece.name).second) break;
      }
      for (const PathSegment& s : piece.outline) include_segment(scene.extent, scene.empty, s);
      out.pieces.push_back(std::move(piece));
    }
    for (int i = 0; i < layer->m_aCurves.GetSize(); ++i) {
      LCurve* c = layer->m_aCurves[i];
      if (!c || !c->m_pStart || !c->m_pEnd) continue;
      out.curves.push_back(c);
      if (c->m_aRgns.GetSize() > 0) continue;
      out.freeCurves.push_back(c);
      include_segment(scene.extent, scene.empty, CurveSegment(*c, *c->m_pStart, *c->m_pEnd));
    }
    for (int i = 0; i < layer->m_aTextBlocks.GetSize(); ++i) {
      LTextBlock* b = layer->m_aTextBlocks[i];
      if (!b || b->m_strText.GetLength() == 0) continue;
      out.texts.push_back(b);
      // A block whose extent was never measured has right and bottom at
      // zero: its corner alone counts.
      const LRect& r = b->m_rcBound;
      include(scene.extent, scene.empty, LPoint(r.left, r.top));
      include(scene.extent, scene.empty,
              LPoint(std::max(r.right, r.left), std::max(r.bottom, r.top)));
    }
    scene.layers.push_back(std::move(out));
  }
  return scene;
}

}  // namespace quorl::detail
