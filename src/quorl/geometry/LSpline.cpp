// LSpline: construction and the membership of control points, attached
// points and regions; the points that link two splines.
#include <quorl/geometry/LSpline.h>

namespace {

// Keeps lists of pointers to control points, attached points and regions, and tests membership by
// pointer identity through one linear search. AddCtlPoint rebuilds the spans at once; copying a
// spline or removing a control point does not, so the caller must run Build before relying on the
// spans. FindCrossPt combines the lists with m_pSpline to find a point joining two splines.
template <class Array, class T>
int index_of(const Array& a, const T* p) {
  for (int i = 0; i < a.GetSize(); ++i)
    if (a[i] == p) return i;
  return -1;
}

}  // namespace

LSpline::LSpline() : m_pLayer(nullptr) {}

LSpline::LSpline(LLayer* pLayer) : m_pLayer(pLayer) {}

LSpline::~LSpline() = default;

LSpline& LSpline::operator=(const LSpline& s) {
  // Without this test, RemoveAll would empty the source before it is copied.
  if (&s == this) return *this;
  m_aCtlPts.RemoveAll();
  for (int i = 0; i < s.m_aCtlPts.GetSize(); ++i) m_aCtlPts.Add(s.m_aCtlPts[i]);
  m_szStart = s.m_szStart;
  m_szEnd = s.m_szEnd;
  return *this;
}

int LSpline::AddCtlPoint(LPoint* p) {
  if (!p || IsCtlPoint(p)) return 0;
  m_aCtlPts.Add(p);
  Build();
  return 1;
}

int LSpline::IsCtlPoint(LPoint* p) const { return GetCtlPtIndex(p) >= 0; }

int LSpline::IsAttPoint(LPoint* p) const {
  // Being listed is not enough: attaching p to another spline redirects m_pSpline while this list
  // still holds p.
  return GetAttachPtIndex(p) >= 0 && p && p->m_pSpline == this;
}

unsigned LSpline::PtTypeOnLine(LPoint* p) const {
  if (IsCtlPoint(p)) return 0;
  if (IsAttPoint(p)) return 1;
  return 2;
}

int LSpline::GetCtlPtIndex(LPoint* p) const { return index_of(m_aCtlPts, p); }

int LSpline::GetAttachPtIndex(LPoint* p) const { return index_of(m_aAttachPts, p); }

LPoint* LSpline::GetFirstCtlPt() const { return m_aCtlPts.IsEmpty() ? nullptr : m_aCtlPts[0]; }

LPoint* LSpline::GetLastCtlPt() const {
  return m_aCtlPts.IsEmpty() ? nullptr : m_aCtlPts[m_aCtlPts.GetUpperBound()];
}

// An empty spline gives -1.
int LSpline::GetLastCtlPtIndex() const { return m_aCtlPts.GetSize() - 1; }

int LSpline::RefCountByCtlPt() const { return m_aCtlPts.GetSize(); }

int LSpline::RefCountByAttachPt() const { return m_aAttachPts.GetSize(); }

int LSpline::RefCountByRgn() const { return m_aRgns.GetSize(); }

int LSpline::UnAssocWithCtlPt(LPoint* p) {
  int removed = 0;
  // Running from the end keeps the indices still to be visited valid after RemoveAt.
  for (int i = m_aCtlPts.GetUpperBound(); i >= 0; --i) {
    if (m_aCtlPts[i] == p) {
      m_aCtlPts.RemoveAt(i);
      removed = 1;
    }
  }
  return removed;
}

int LSpline::UnAssocWithRgn(LRgn* r) {
  const int i = index_of(m_aRgns, r);
  if (i < 0) return 0;
  m_aRgns.RemoveAt(i);
  return 1;
}

int LSpline::FindCrossPt(LSpline* other, LPoint** pp, unsigned* code) {
  if (!other) return 0;
  // *pp is read as well as written, so it must hold null or a point to skip even on the first
  // call. Passing back the last answer yields the first link that is a different point; on failure
  // *pp and *code stay as they were.
  const LPoint* known = *pp;
  const auto found = [&](LPoint* p, unsigned c) {
    *pp = p;
    *code = c;
    return 1;
  };
  for (int i = 0; i < m_aCtlPts.GetSize(); ++i) {
    LPoint* p = m_aCtlPts[i];
    if (p && p != known && p->m_pSpline == other) return found(p, 1);
  }
  for (int i = 0; i < other->m_aCtlPts.GetSize(); ++i) {
    LPoint* p = other->m_aCtlPts[i];
    if (p && p != known && p->m_pSpline == this) return found(p, 0x10000);
  }
  for (int i = 0; i < m_aCtlPts.GetSize(); ++i) {
    LPoint* p = m_aCtlPts[i];
    if (p && p != known && other->IsCtlPoint(p)) return found(p, 0);
  }
  return 0;
}
