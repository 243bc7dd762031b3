// LBezierSurface: the control net of a grid cell and its device box.
#include <quorl/surface/LBezierSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/platform/gdi.h>
#include <quorl/surface/patch_mesh_p.h>
#include <quorl/surface/surface_p.h>

#include <algorithm>
#include <iterator>

using quorl::detail::TruncToDevice;

LBezierSurface::LBezierSurface() = default;
LBezierSurface::~LBezierSurface() = default;

// The copy is of the net: its mesh is evaluated when it is first drawn.
LBezierSurface::LBezierSurface(const LBezierSurface& s) { *this = s; }

LBezierSurface& LBezierSurface::operator=(const LBezierSurface& s) {
  std::copy(std::begin(s.m_ptNet), std::end(s.m_ptNet), m_ptNet);
  return *this;
}

void LBezierSurface::Create(LCurve* pBottom, LCurve* pTop, LCurve* pLeft, LCurve* pRight) {
  LPoint* P = m_ptNet;
  P[0] = *pBottom->m_pStart;
  P[1] = pBottom->GetStartDirect();
  P[2] = pBottom->GetEndDirect();
  P[3] = *pBottom->m_pEnd;
  P[12] = *pTop->m_pStart;
  P[13] = pTop->GetStartDirect();
  P[14] = pTop->GetEndDirect();
  P[15] = *pTop->m_pEnd;
  P[4] = pLeft->GetStartDirect();
  P[8] = pLeft->GetEndDirect();
  P[7] = pRight->GetStartDirect();
  P[11] = pRight->GetEndDirect();
  // The inner points complete the net as a translational patch near each
  // corner: the side handle's tip moved by the row handle at that corner.
  P[5] = P[4] + (P[1] - P[0]);
  P[6] = P[7] + (P[2] - P[3]);
  P[9] = P[8] + (P[13] - P[12]);
  P[10] = P[11] + (P[14] - P[15]);
}

int LBezierSurface::IsInRect(tagRECT* pRect) {
  const tagPOINT first = m_ptNet[0];
  RECT box{first.x, first.y, first.x, first.y};
  for (int i = 1; i < 16; ++i) {
    const LPoint& p = m_ptNet[i];
    // The later points are truncated, not rounded like the first one.
    if (box.left > p.x) box.left = TruncToDevice(p.x);
    if (!(box.right >= p.x)) box.right = TruncToDevice(p.x);
    if (box.top > p.y) box.top = TruncToDevice(p.y);
    if (!(box.bottom >= p.y)) box.bottom = TruncToDevice(p.y);
  }
  return IntersectRect(&box, pRect, &box);
}
