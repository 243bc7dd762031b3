// Grids for the surface tests: a regular flat grid of smooth curves made
// directly in a surface's containers, a chain of layer curves, and a check
// that every curve of a grid runs between the knots of its place and links
// to its neighbours in the grid.
#pragma once

#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/surface/LSurface.h>

#include <support/geometry_asserts.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace surftest {

// Knot(r, c) at (x0 + c*dx, y0 + r*dy, 0); every curve a Bezier whose
// handles run a third of the way along its grid line.
inline void MakeGrid(LSurface& s, int R, int C, double dx, double dy, double x0 = 0,
                     double y0 = 0) {
  for (int r = 0; r < R; ++r) {
    auto* row = new LDB<LPoint>(1);
    for (int c = 0; c < C; ++c) row->Add(new LPoint(x0 + c * dx, y0 + r * dy, 0));
    s.m_aKnots.Add(row);
  }
  auto add_lists = [](LDB<LDB<LCurve>>& lists, int n, int len) {
    for (int i = 0; i < n; ++i) {
      auto* list = new LDB<LCurve>(1);
      for (int k = 0; k < len; ++k) list->Add(new LCurve(nullptr, 0));
      lists.Add(list);
    }
  };
  add_lists(s.m_aRowLines, R, C - 1);
  add_lists(s.m_aColLines, C, R - 1);
  s.Link();
  for (LDB<LDB<LCurve>>* lists : {&s.m_aRowLines, &s.m_aColLines})
    for (int i = 0; i < lists->GetSize(); ++i)
      for (int k = 0; k < lists->GetAt(i)->GetSize(); ++k) lists->GetAt(i)->GetAt(k)->SetStyle(2);
  s.Build();
}

inline LCurve* Row(const LSurface& s, int r, int k) { return s.m_aRowLines.GetAt(r)->GetAt(k); }
inline LCurve* Col(const LSurface& s, int c, int k) { return s.m_aColLines.GetAt(c)->GetAt(k); }

// Every list has the grid's length, every curve the knots and neighbours
// of its place, and every knot lists exactly the curves that end at it.
inline void ExpectLinkedGrid(const LSurface& s) {
  const int R = s.RowsCnt(), C = s.ColsCnt();
  ASSERT_EQ(s.m_aRowLines.GetSize(), R);
  ASSERT_EQ(s.m_aColLines.GetSize(), C);
  for (int r = 0; r < R; ++r) {
    ASSERT_EQ(s.m_aKnots.GetAt(r)->GetSize(), C) << "row " << r;
    ASSERT_EQ(s.m_aRowLines.GetAt(r)->GetSize(), C - 1) << "row " << r;
    for (int k = 0; k < C - 1; ++k) {
      const LCurve* c = Row(s, r, k);
      EXPECT_EQ(c->m_pStart, s.Knot(r, k)) << "row curve " << r << "," << k;
      EXPECT_EQ(c->m_pEnd, s.Knot(r, k + 1)) << "row curve " << r << "," << k;
      EXPECT_EQ(c->m_pStartLine, k > 0 ? Row(s, r, k - 1) : nullptr)
          << "row curve " << r << "," << k;
      EXPECT_EQ(c->m_pEndLine, k < C - 2 ? Row(s, r, k + 1) : nullptr)
          << "row curve " << r << "," << k;
    }
  }
  for (int c = 0; c < C; ++c) {
    ASSERT_EQ(s.m_aColLines.GetAt(c)->GetSize(), R - 1) << "column " << c;
    for (int k = 0; k < R - 1; ++k) {
      const LCurve* l = Col(s, c, k);
      EXPECT_EQ(l->m_pStart, s.Knot(k, c)) << "column curve " << c << "," << k;
      EXPECT_EQ(l->m_pEnd, s.Knot(k + 1, c)) << "column curve " << c << "," << k;
      EXPECT_EQ(l->m_pStartLine, k > 0 ? Col(s, c, k - 1) : nullptr)
          << "column curve " << c << "," << k;
      EXPECT_EQ(l->m_pEndLine, k < R - 2 ? Col(s, c, k + 1) : nullptr)
          << "column curve " << c << "," << k;
    }
  }
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      const int expected = (c > 0) + (c < C - 1) + (r > 0) + (r < R - 1);
      EXPECT_EQ(s.Knot(r, c)->RefCount(), expected) << "knot " << r << "," << c;
    }
}

// A surface made on a region: the surface asks the region to take it,
// and lists the region among its users (the test makes sure of the list
// whichever side writes it).
inline LSurface* SurfaceOn(LRgn* rgn) {
  auto* s = new LSurface(rgn);
  if (s->m_aRgns.Find(rgn) < 0) s->m_aRgns.Add(rgn);
  return s;
}

// Straight layer curves through the points, in order, each its own
// curve from points[i] to points[i + 1] (or reversed where asked).
class Chain {
 public:
  explicit Chain(const std::vector<LPoint>& points, const std::vector<bool>& reversed = {}) {
    for (const LPoint& p : points) m_points.push_back(new LPoint(&m_layer, p));
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
      auto* c = new LCurve(&m_layer, 0);
      const bool back = i < reversed.size() && reversed[i];
      c->SetStartPoint(back ? m_points[i + 1] : m_points[i]);
      c->SetEndPoint(back ? m_points[i] : m_points[i + 1]);
      m_curves.Add(c);
    }
  }
  LDB<LCurve>& Curves() { return m_curves; }
  LPoint& Point(size_t i) { return *m_points[i]; }
  LLayer& Layer() { return m_layer; }

 private:
  LLayer m_layer;
  std::vector<LPoint*> m_points;
  LDB<LCurve> m_curves;  // the layer owns them
};

}  // namespace surftest

namespace surftest {

// Every knot's coordinates and every curve's style and handles, in grid
// order: two equal snapshots mean the grid did not change.
inline std::vector<double> Snapshot(const LSurface& s) {
  std::vector<double> v{double(s.RowsCnt()), double(s.ColsCnt())};
  for (int r = 0; r < s.RowsCnt(); ++r)
    for (int c = 0; c < s.m_aKnots.GetAt(r)->GetSize(); ++c) {
      const LPoint& k = *s.m_aKnots.GetAt(r)->GetAt(c);
      v.insert(v.end(), {k.x, k.y, k.z});
    }
  for (const LDB<LDB<LCurve>>* lists : {&s.m_aRowLines, &s.m_aColLines})
    for (int i = 0; i < lists->GetSize(); ++i)
      for (int k = 0; k < lists->GetAt(i)->GetSize(); ++k) {
        const LCurve& c = *lists->GetAt(i)->GetAt(k);
        v.insert(v.end(), {double(c.m_nStyle), c.m_szStartOffset.cx, c.m_szStartOffset.cy,
                           c.m_szStartOffset.cz, c.m_szEndOffset.cx, c.m_szEndOffset.cy,
                           c.m_szEndOffset.cz});
      }
  return v;
}

}  // namespace surftest

namespace surftest {

inline ::testing::AssertionResult SnapshotsNear(const std::vector<double>& a,
                                                const std::vector<double>& b, double eps) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  for (size_t i = 0; i < a.size(); ++i)
    if (!(std::fabs(a[i] - b[i]) <= eps))
      return ::testing::AssertionFailure() << "value " << i << ": " << a[i] << " and " << b[i];
  return ::testing::AssertionSuccess();
}

}  // namespace surftest
