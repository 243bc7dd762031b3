// LSurface: drawing the grid, the open profile and the outline on a device
// context, and the textured patches in OpenGL.
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/CGdiObject.h>
#include <quorl/platform/gdi.h>
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/surface_p.h>

#include <numeric>
#include <vector>

using quorl::detail::ColCurve;
using quorl::detail::GridPos;
using quorl::detail::RowCurve;

namespace {

void draw_all(CDC* pDC, const LDB<LDB<LCurve>>& lists) {
  for (int i = 0; i < lists.GetSize(); ++i) {
    const LDB<LCurve>& list = *lists.GetAt(i);
    for (int k = 0; k < list.GetSize(); ++k) list.GetAt(k)->Draw(pDC);
  }
}

// The three Bezier points that carry the outline along c: forwards they
// end at c's end point, backwards at its start point.
void add_forwards(std::vector<POINT>& pts, const LCurve& c) {
  pts.push_back(c.GetStartDirect());
  pts.push_back(c.GetEndDirect());
  pts.push_back(*c.m_pEnd);
}

void add_backwards(std::vector<POINT>& pts, const LCurve& c) {
  pts.push_back(c.GetEndDirect());
  pts.push_back(c.GetStartDirect());
  pts.push_back(*c.m_pStart);
}

}  // namespace

void LSurface::Draw(CDC* pDC) {
  if (!IsZLine()) {
    draw_all(pDC, m_aRowLines);
    draw_all(pDC, m_aColLines);
    return;
  }
  for (int i = 0; i < m_aZLines.GetSize(); ++i) m_aZLines.GetAt(i)->Draw(pDC);
  const int oldRop = pDC->SetROP2(R2_NOT);
  for (int i = 0; i < m_aZKnots.GetSize(); ++i) m_aZKnots.GetAt(i)->Draw(pDC);
  pDC->SetROP2(oldRop);
}

void LSurface::DrawBorder(CDC* pDC) const {
  const int R = RowsCnt(), C = ColsCnt();
  if (R < 2 || C < 2) return;
  // Round the grid: row 0 forwards, the last column forwards, the last
  // row backwards, column 0 backwards, closing at Knot(0, 0).
  std::vector<POINT> pts;
  pts.reserve(static_cast<size_t>(6 * (R - 1) + 6 * (C - 1)));
  for (int k = 0; k <= C - 2; ++k) add_forwards(pts, *RowCurve(*this, 0, k));
  for (int k = 0; k <= R - 2; ++k) add_forwards(pts, *ColCurve(*this, C - 1, k));
  for (int k = C - 2; k >= 0; --k) add_backwards(pts, *RowCurve(*this, R - 1, k));
  for (int k = R - 2; k >= 0; --k) add_backwards(pts, *ColCurve(*this, 0, k));
  pDC->MoveTo(static_cast<POINT>(*Knot(0, 0)));
  pDC->PolyBezierTo(pts.data(), static_cast<int>(pts.size()));
}

void LSurface::DrawSelState(CDC* pDC) {
  CPen pen(PS_DOT, 0, RGB(0, 0, 0));
  pDC->SaveDC();
  pDC->SetROP2(R2_NOT);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SelectObject(&pen);
  DrawBorder(pDC);
  pDC->RestoreDC(-1);
}

void LSurface::DrawLinesWithSmooth(CDC* pDC, LCurve* pCurve) {
  if (!pCurve) return;
  const GridPos inRow = quorl::detail::FindRowCurve(*this, pCurve);
  if (inRow.found()) {
    for (int k = 0; k < RowsCnt(); ++k)
      if (LCurve* c = RowCurve(*this, k, inRow.index)) c->DrawWithSmooth(pDC, nullptr, nullptr);
    return;
  }
  const GridPos inCol = quorl::detail::FindColCurve(*this, pCurve);
  if (inCol.found()) {
    for (int k = 0; k < ColsCnt(); ++k)
      if (LCurve* c = ColCurve(*this, k, inCol.index)) c->DrawWithSmooth(pDC, nullptr, nullptr);
  }
}

void LSurface::DrawOpenGL(CPoint ptOrg, double dTileW, double dTileH, double dAngle,
                          CRect* /*pRect*/) {
  if (IsDirty()) Build();
  const int R = RowsCnt(), C = ColsCnt();
  if (R < 2 || C < 2 || !m_pPatches || IsDirty()) return;
  const LPoint& origin = *Knot(0, 0);
  // ptOrg is the drawing point where texture coordinate (0, 0) lies.
  const double sBase = dTileW != 0 ? (origin.x - ptOrg.x) / dTileW : 0;
  const double tBase = dTileH != 0 ? (origin.y - ptOrg.y) / dTileH : 0;
  // A zero tile size stretches one tile over the whole surface.
  if (dTileW == 0) dTileW = std::accumulate(m_pColWidth, m_pColWidth + (C - 1), 0.0);
  if (dTileH == 0) dTileH = std::accumulate(m_pRowHeight, m_pRowHeight + (R - 1), 0.0);
  const LPoint base(sBase, tBase, 0);
  double t0 = tBase;
  for (int j = 0; j < R - 1; ++j) {
    // Every patch row and column takes a share of the texture in
    // proportion to its longest curve, the same for the whole row or column.
    const double t1 = t0 + m_pRowHeight[j] / dTileH;
    double s0 = sBase;
    for (int k = 0; k < C - 1; ++k) {
      const double s1 = s0 + m_pColWidth[k] / dTileW;
      LPoint tex[4] = {LPoint(s0, t0, 0), LPoint(s1, t0, 0), LPoint(s1, t1, 0), LPoint(s0, t1, 0)};
      // Turning the coordinates back turns the texture on the fabric.
      if (dAngle != 0)
        for (LPoint& p : tex) p.RotationBy(base, -dAngle);
      m_pPatches[j * (C - 1) + k].DrawOpenGL(tex);
      s0 = s1;
    }
    t0 = t1;
  }
}
