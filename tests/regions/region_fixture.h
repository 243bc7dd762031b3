// Small drawing graphs for the region tests: a layer that owns everything
// built in it, helpers that make nodes and curves, and the plain hit test
// that the region's cached one must agree with.
#pragma once

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSize.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/gdi.h>
#include <quorl/surface/LSurface.h>

#include <cmath>
#include <initializer_list>
#include <vector>

class Drawing {
 public:
  LLayer layer;

  LPoint* Node(double x, double y) { return new LPoint(&layer, x, y); }

  LCurve* Curve(LPoint* a, LPoint* b, int style = 0) {
    auto* c = new LCurve(&layer, style);
    c->SetStartPoint(a);
    c->SetEndPoint(b);
    return c;
  }
  LCurve* Bezier(LPoint* a, LPoint* b, LSize startOffset, LSize endOffset) {
    LCurve* c = Curve(a, b, 2);
    c->m_szStartOffset = startOffset;
    c->m_szEndOffset = endOffset;
    return c;
  }

  // Four nodes joined in a ring by straight curves: side i runs from
  // node i to node i + 1. Tests restyle sides as they need.
  struct Quad {
    LPoint* node[4];
    LCurve* side[4];
  };
  Quad QuadGraph(LPoint p0, LPoint p1, LPoint p2, LPoint p3) {
    Quad q;
    const LPoint corners[4] = {p0, p1, p2, p3};
    for (int i = 0; i < 4; ++i) q.node[i] = Node(corners[i].x, corners[i].y);
    for (int i = 0; i < 4; ++i) q.side[i] = Curve(q.node[i], q.node[(i + 1) % 4]);
    return q;
  }

  // A closed region over a square of side s at (x, y), or, when bezier,
  // over a rounded blob in the same box whose sides bow outwards.
  LRgn* Shape(double x, double y, double s, bool bezier, DWORD type = 1) {
    Quad q = QuadGraph({x, y}, {x + s, y}, {x + s, y + s}, {x, y + s});
    if (bezier) {
      const double h = s / 3;
      const LSize handles[4][2] = {{{h, -h, 0}, {-h, -h, 0}},
                                   {{h, h, 0}, {h, -h, 0}},
                                   {{-h, h, 0}, {h, h, 0}},
                                   {{-h, -h, 0}, {-h, h, 0}}};
      for (int i = 0; i < 4; ++i) {
        q.side[i]->m_nStyle = 2;
        q.side[i]->m_szStartOffset = handles[i][0];
        q.side[i]->m_szEndOffset = handles[i][1];
      }
    }
    auto* r = new LRgn(&layer, type);
    r->AddBorderLine(q.side[0]);
    r->m_dwType = type;
    return r;
  }

  // The closed polygon through the nodes of pts, one straight curve per side.
  std::vector<LCurve*> Polygon(std::initializer_list<LPoint> pts) {
    std::vector<LPoint*> nodes;
    for (const LPoint& p : pts) nodes.push_back(Node(p.x, p.y));
    std::vector<LCurve*> sides;
    for (size_t i = 0; i < nodes.size(); ++i)
      sides.push_back(Curve(nodes[i], nodes[(i + 1) % nodes.size()]));
    return sides;
  }

  // A closed region of type 1 whose border is the polygon.
  LRgn* PolygonRegion(std::initializer_list<LPoint> pts) {
    std::vector<LCurve*> sides = Polygon(pts);
    auto* r = new LRgn(&layer, 1);
    for (LCurve* c : sides) r->AddBorderLine(c);
    return r;
  }
};

// PtInRgn without any cache: trace, build the device region, test, delete.
inline int PlainPtInRgn(LRgn& rgn, const LPoint& pt) {
  CWindowDC dc(nullptr);
  const int saved = dc.SaveDC();
  dc.BeginPath();
  if (rgn.m_dwType != 2 && rgn.m_aBorder.GetSize() > 0)
    rgn.DrawBorder(&dc);
  else if (rgn.m_pSurface)
    rgn.m_pSurface->DrawBorder(&dc);
  dc.EndPath();
  HRGN device = PathToRegion(dc);
  dc.RestoreDC(saved);
  const int hit = device && PtInRegion(device, static_cast<int>(std::trunc(pt.x)),
                                       static_cast<int>(std::trunc(pt.y)));
  if (device) DeleteObject(device);
  return hit;
}

// LLayer::IsOnRgn as a plain scan from the last region.
inline LRgn* PlainIsOnRgn(LLayer& layer, const LPoint& pt, unsigned int mask) {
  if (!layer.m_bActive) return nullptr;
  for (int i = layer.m_aRgns.GetSize() - 1; i >= 0; --i) {
    LRgn* r = layer.m_aRgns[i];
    if ((r->m_dwType & mask) && PlainPtInRgn(*r, pt)) return r;
  }
  return nullptr;
}
