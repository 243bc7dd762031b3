// LSurface: height profiles (z-lines). A row or column of the grid shown
// as a flat chain of points and curves in a side view, where the height
// becomes a plane coordinate, and written back into the knots' heights
// and the curves' height handles.
//
// XZ view (seen along y): (x, y, z) shows at (x, base - z, 0), a handle
// (cx, cy, cz) as (cx, -cz, 0). YZ view (seen along x): (x, y, z) shows at
// (base + z, y, 0), a handle as (cz, cy, 0).
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/surface/surface_p.h>

#include <cmath>

namespace {

constexpr int kNone = -1;
constexpr int kSideView = -2;  // the other index of a YZ profile

enum class View { XZ, YZ };

// Whether a chain of curves runs mostly along x (ties count as x).
bool runs_along_x(const LDB<LCurve>& curves) {
  double sx = 0, sy = 0;
  for (int i = 0; i < curves.GetSize(); ++i) {
    const LSize d = *curves.GetAt(i)->m_pStart - *curves.GetAt(i)->m_pEnd;
    sx += std::fabs(d.cx);
    sy += std::fabs(d.cy);
  }
  return sx >= sy;
}

void discard_profile() {
  // Curves first: they point at the profile's points.
  LSurface::m_aZLines.RemoveAll();
  LSurface::m_aZKnots.RemoveAll();
}

// Builds the profile of a chain running from curves[0]'s start to the
// last curve's end, with `show` placing points and `handle` turning
// handles into the view.
template <class ShowPoint, class ShowHandle>
void build_profile(const LDB<LCurve>& curves, ShowPoint show, ShowHandle handle) {
  discard_profile();
  if (curves.GetSize() < 1) return;
  auto add_point = [&](const LPoint& p) {
    auto* q = new LPoint(p);
    show(*q);
    q->z = 0;
    LSurface::m_aZKnots.Add(q);
  };
  add_point(*curves.GetAt(0)->m_pStart);
  for (int i = 0; i < curves.GetSize(); ++i) {
    const LCurve& s = *curves.GetAt(i);
    add_point(*s.m_pEnd);
    auto* z = new LCurve(nullptr, 0);
    *z = s;
    z->m_szStartOffset = handle(s.m_szStartOffset);
    z->m_szEndOffset = handle(s.m_szEndOffset);
    z->SetStartPoint(LSurface::m_aZKnots.GetAt(i));
    z->SetEndPoint(LSurface::m_aZKnots.GetAt(i + 1));
    if (i > 0) z->SetStartLine(LSurface::m_aZLines.GetAt(i - 1));
    LSurface::m_aZLines.Add(z);
  }
}

// Writes the profile back into a surface chain of curves.
void flush_into(LDB<LCurve>& curves, View view, double base) {
  const int n = std::min(curves.GetSize(), LSurface::m_aZLines.GetSize());
  auto knot_from = [&](LPoint& s, const LPoint& z) {
    if (view == View::XZ) {
      s.x = z.x;
      s.z = base - z.y;
    } else {
      s.y = z.y;
      s.z = z.x - base;
    }
  };
  auto handle_from = [&](LSize& s, const LSize& z) {
    if (view == View::XZ) {
      s.cx = z.cx;
      s.cz = -z.cy;
    } else {
      s.cy = z.cy;
      s.cz = z.cx;
    }
  };
  for (int i = 0; i < n; ++i) {
    LCurve& s = *curves.GetAt(i);
    const LCurve& z = *LSurface::m_aZLines.GetAt(i);
    knot_from(*s.m_pStart, *z.m_pStart);
    if (i == n - 1) knot_from(*s.m_pEnd, *z.m_pEnd);
    handle_from(s.m_szStartOffset, z.m_szStartOffset);
    handle_from(s.m_szEndOffset, z.m_szEndOffset);
  }
}

}  // namespace

void LSurface::CreateXZLine(LDB<LCurve>& curves, LPoint* pKnot) {
  m_dXZBase = pKnot->y + pKnot->z;
  const double base = m_dXZBase;
  build_profile(
      curves, [&](LPoint& p) { p.y = base - p.z; },
      [](const LSize& h) { return LSize(h.cx, -h.cz, 0); });
}

void LSurface::CreateYZLine(LDB<LCurve>& curves, LPoint* pKnot) {
  m_dYZBase = pKnot->x - pKnot->z;
  const double base = m_dYZBase;
  build_profile(
      curves, [&](LPoint& p) { p.x = base + p.z; },
      [](const LSize& h) { return LSize(h.cz, h.cy, 0); });
}

void LSurface::CreateRowZLine(LPoint* pKnot) {
  const quorl::detail::GridPos at = quorl::detail::FindKnot(*this, pKnot);
  if (!at.found() || at.line >= m_aRowLines.GetSize()) return;
  LDB<LCurve>& row = *m_aRowLines.GetAt(at.line);
  if (runs_along_x(row)) {
    CreateXZLine(row, pKnot);
    m_nZCol = kNone;
  } else {
    CreateYZLine(row, pKnot);
    m_nZCol = kSideView;
  }
  m_nZRow = at.line;
  s_pZSurface = this;
}

void LSurface::CreateColZLine(LPoint* pKnot) {
  const quorl::detail::GridPos at = quorl::detail::FindKnot(*this, pKnot);
  if (!at.found() || at.index >= m_aColLines.GetSize()) return;
  LDB<LCurve>& col = *m_aColLines.GetAt(at.index);
  if (runs_along_x(col)) {
    m_nZRow = kNone;
    CreateXZLine(col, pKnot);
  } else {
    CreateYZLine(col, pKnot);
    m_nZRow = kSideView;
  }
  m_nZCol = at.index;
  s_pZSurface = this;
}

void LSurface::FlushZLine() {
  // The profile names no surface in its indices; it is written only into
  // the surface it was opened on, and closed either way.
  if (s_pZSurface == this) {
    if (m_nZRow >= 0 && m_nZRow < m_aRowLines.GetSize())
      flush_into(*m_aRowLines.GetAt(m_nZRow), m_nZCol == kSideView ? View::YZ : View::XZ,
                 m_nZCol == kSideView ? m_dYZBase : m_dXZBase);
    else if (m_nZCol >= 0 && m_nZCol < m_aColLines.GetSize())
      flush_into(*m_aColLines.GetAt(m_nZCol), m_nZRow == kSideView ? View::YZ : View::XZ,
                 m_nZRow == kSideView ? m_dYZBase : m_dXZBase);
  }
  discard_profile();
  m_nZRow = m_nZCol = kNone;
  s_pZSurface = nullptr;
}

int LSurface::IsZLine() { return m_nZRow >= 0 || m_nZCol >= 0 ? 1 : 0; }
