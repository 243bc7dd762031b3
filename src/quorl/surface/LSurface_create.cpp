// LSurface: making a grid from four corners or as a strip along a chain of
// curves, and refitting the grid's first row to a changed chain.
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/surface/surface_p.h>

#include <algorithm>
#include <vector>

using quorl::detail::ColCurve;
using quorl::detail::RowCurve;

namespace {

constexpr int kStraight = 0;
constexpr int kBezier = 2;

// The points an open chain passes through, from its start point: one more
// than the first nCurves curves. Empty when those curves do not join end
// to end.
std::vector<LPoint*> chain_points(const LDB<LCurve>& chain, int nCurves) {
  std::vector<LPoint*> points;
  LPoint* p = quorl::detail::ChainStart(chain);
  if (!p) return points;
  points.push_back(p);
  for (int i = 0; i < nCurves; ++i) {
    const LCurve* c = chain.GetAt(i);
    p = c ? c->GetOtherPoint(p) : nullptr;
    if (!p) return {};
    points.push_back(p);
  }
  return points;
}

// The signed turn from the handle `before` to the handle `after`.
double turn_between(const LSize& before, const LSize& after) {
  return LPoint(after).Angle(LPoint(0, 0, 0), LPoint(before));
}

// A column curve of a strip, made smooth once its ends are set.
LDB<LCurve>* strip_column(LPoint* from, LPoint* to) {
  auto* column = new LDB<LCurve>(1);
  auto* c = new LCurve(nullptr, kStraight);
  c->SetStartPoint(from);
  c->SetEndPoint(to);
  c->SetStyle(kBezier);
  column->Add(c);
  return column;
}

}  // namespace

void LSurface::Create(const LPoint& a, const LPoint& b, const LPoint& c, const LPoint& d) {
  if (RowsCnt() > 0) return;  // a grid is made only into an empty surface
  const LPoint* corners[2][2] = {{&a, &b}, {&c, &d}};
  for (auto& rowCorners : corners) {
    auto* row = new LDB<LPoint>(1);
    for (const LPoint* p : rowCorners) row->Add(new LPoint(*p));
    m_aKnots.Add(row);
  }
  for (LDB<LDB<LCurve>>* lists : {&m_aRowLines, &m_aColLines}) {
    for (int i = 0; i < 2; ++i) {
      auto* list = new LDB<LCurve>(1);
      list->Add(new LCurve(nullptr, kStraight));
      lists->Add(list);
    }
  }
  Link();
  for (int i = 0; i < 2; ++i) {
    RowCurve(*this, i, 0)->SetStyle(kBezier);
    ColCurve(*this, i, 0)->SetStyle(kBezier);
  }
  Build();
}

void LSurface::Create(const LDB<LCurve>& chain, double h) {
  const int N = chain.GetSize();
  if (RowsCnt() > 0 || N < 1) return;
  const std::vector<LPoint*> along = chain_points(chain, N);
  if (along.empty()) return;

  auto* knots0 = new LDB<LPoint>(1);
  auto* knots1 = new LDB<LPoint>(1);
  auto* curves0 = new LDB<LCurve>(1);
  auto* curves1 = new LDB<LCurve>(1);
  m_aKnots.Add(knots0);
  m_aKnots.Add(knots1);
  m_aRowLines.Add(curves0);
  m_aRowLines.Add(curves1);

  knots0->Add(new LPoint(*along[0]));
  knots1->Add(new LPoint(0, 0, 0));
  for (int i = 0; i < N; ++i) {
    const LCurve* link = chain.GetAt(i);
    auto* top = new LCurve(nullptr, kBezier);
    auto* bottom = new LCurve(nullptr, kBezier);
    curves0->Add(top);
    curves1->Add(bottom);
    top->m_szStartOffset = bottom->m_szStartOffset = link->GetOffset(along[i]);
    knots0->Add(new LPoint(*along[i + 1]));
    knots1->Add(new LPoint(0, 0, 0));
    top->SetStartPoint(knots0->GetAt(i));
    top->SetEndPoint(knots0->GetAt(i + 1));
    bottom->SetStartPoint(knots1->GetAt(i));
    bottom->SetEndPoint(knots1->GetAt(i + 1));
    if (i > 0) {
      top->SetStartLine(curves0->GetAt(i - 1));
      bottom->SetStartLine(curves1->GetAt(i - 1));
    }
    // Row 1 lies h to the right of row 0, across the row's start direction.
    *knots1->GetAt(i) = knots0->GetAt(i)->Displacement(top->GetStartDirect(), 0, h);
    top->m_szEndOffset = bottom->m_szEndOffset = link->GetOffset(along[i + 1]);
    m_aColLines.Add(strip_column(knots0->GetAt(i), knots1->GetAt(i)));
  }
  // The last knot looks back along the last curve, so its right is the
  // other side: hence -h.
  *knots1->GetAt(N) = knots0->GetAt(N)->Displacement(curves0->GetAt(N - 1)->GetEndDirect(), 0, -h);
  m_aColLines.Add(strip_column(knots0->GetAt(N), knots1->GetAt(N)));
  Build();
}

void LSurface::ChangeTo(const LDB<LCurve>& chain) {
  const int R = RowsCnt(), C = ColsCnt(), N = chain.GetSize();
  if (R < 1 || C < 1 || N < 1) return;
  // Only the curves that the first row follows are walked.
  const int used = std::min(N, C - 1);
  const std::vector<LPoint*> along = chain_points(chain, used);
  if (along.empty()) return;

  SaveColShape();
  double theta = 0;
  for (int i = 0; i < C; ++i) {
    const LPoint& P = *along[std::min(i, used)];
    LPoint* first = Knot(0, i);
    const LSize delta = P - *first;
    *first = P;
    if (i < C - 1) {
      theta = 0;
      if (i < N) {
        LCurve* row0 = RowCurve(*this, 0, i);
        const LSize fresh = chain.GetAt(i)->GetOffset(along[i]);
        theta = turn_between(row0->m_szStartOffset, fresh);
        row0->m_szStartOffset = fresh;
      }
    }
    // The rest of the column moves rigidly with its first knot and turns
    // with the chain's change of direction there.
    for (int j = 1; j < R; ++j) {
      Knot(j, i)->OffsetBy(delta);
      Knot(j, i)->RotationBy(*first, theta);
      if (LCurve* right = RowCurve(*this, j, i))
        right->m_szStartOffset.Rotation(LPoint(0, 0, 100), theta);
      if (LCurve* left = RowCurve(*this, j, i - 1))
        left->m_szEndOffset.Rotation(LPoint(0, 0, 100), theta);
    }
    if (i < C - 1 && i < N) {
      LCurve* row0 = RowCurve(*this, 0, i);
      const LSize fresh = chain.GetAt(i)->GetOffset(along[i + 1]);
      theta = turn_between(row0->m_szEndOffset, fresh);
      row0->m_szEndOffset = fresh;
    }
  }
  RestoreColShape();
  Build();
}
