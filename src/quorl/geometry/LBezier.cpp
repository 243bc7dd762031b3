// LBezier: construction, evaluation, parameter search, lengths, splitting,
// reshaping, bounding box, hit test and drawing.
#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/bezier_p.h>
#include <quorl/platform/CDC.h>

#include <cmath>

using quorl::detail::Vec3;

namespace {

constexpr double kSixth = 1.0 / 6;
// The parameter search samples every hundredth of the parameter.
constexpr double kSampleStep = 0.01;
// MoveAt moves one handle alone outside the middle third of the parameter.
constexpr double kFirstThird = 0.33;
constexpr double kLastThird = 0.67;
// Beyond this tolerance the hit test's box extents would overflow.
constexpr double kLargestTolerance = 1e300;
// A piece of the hit test no wider than this fraction of its coordinates
// is as fine as doubles resolve: halving it would repeat it for ever.
constexpr double kFinestPiece = 0x1p-48;

void control_points(const LPoint (&ctrl)[4], Vec3 p[4]) {
  for (int i = 0; i < 4; ++i) p[i] = quorl::detail::to_vec(ctrl[i]);
}

LPoint to_point(const Vec3& v) { return LPoint(v.x, v.y, v.z); }

void set_control_points(LBezier& b, const Vec3 p[4]) {
  for (int i = 0; i < 4; ++i) b.m_ptCtrl[i] = to_point(p[i]);
}

bool all_finite(const Vec3 p[4], int b3D) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y) || (b3D && !std::isfinite(p[i].z)))
      return false;
  return true;
}

// The box of the four control points.
LBox box_of(const Vec3 q[4]) {
  LBox box(to_point(q[1]), to_point(q[0]));
  box.Normalize();
  for (int i = 2; i < 4; ++i) {
    if (q[i].x < box.x1) box.x1 = q[i].x;
    if (q[i].x > box.x2) box.x2 = q[i].x;
    if (q[i].y < box.y1) box.y1 = q[i].y;
    if (q[i].y > box.y2) box.y2 = q[i].y;
    if (q[i].z < box.z1) box.z1 = q[i].z;
    if (q[i].z > box.z2) box.z2 = q[i].z;
  }
  return box;
}

// Whether the piece's box is too narrow for doubles to halve it further.
bool unresolved(const LBox& box) {
  const double extent = std::fmax(std::fmax(box.x2 - box.x1, box.y2 - box.y1), box.z2 - box.z1);
  const double size = std::fmax(std::fmax(std::fmax(std::fabs(box.x1), std::fabs(box.x2)),
                                          std::fmax(std::fabs(box.y1), std::fabs(box.y2))),
                                std::fmax(std::fabs(box.z1), std::fabs(box.z2)));
  return extent <= size * kFinestPiece;
}

// The hit test on a piece of the segment: the box of its control points
// (z range [0, 0] in the plane), inflated by tol, must hold p; a piece
// thinner than 0.1 tol in every direction is judged by its chord's
// midpoint, a thicker one by its two halves, the first half first.
// Pieces of huge segments that doubles cannot halve any more are judged
// by their midpoints too.
bool piece_near(const Vec3 q[4], const LPoint& p, double tol, int b3D) {
  LBox box = box_of(q);
  if (!b3D) box.z1 = box.z2 = 0;
  const bool finest = unresolved(box);
  box.Inflate(tol, tol, tol);
  if (!box.PtInBox(p)) return false;
  const double thin = 2.1 * tol;
  if ((box.x2 - box.x1 < thin && box.y2 - box.y1 < thin && box.z2 - box.z1 < thin) || finest) {
    const LPoint m((q[0].x + q[3].x) / 2, (q[0].y + q[3].y) / 2, b3D ? (q[0].z + q[3].z) / 2 : 0);
    return m.Distance(p) <= tol + 0.1;
  }
  Vec3 first[4], second[4];
  quorl::detail::split_at(q, 0.5, first, second);
  return piece_near(first, p, tol, b3D) || piece_near(second, p, tol, b3D);
}

}  // namespace

LBezier::LBezier(const LBezier& b) {
  for (int i = 0; i < 4; ++i) m_ptCtrl[i] = b.m_ptCtrl[i];
}

LBezier::LBezier(const LPoint& p0, const LPoint& p1, const LPoint& p2, const LPoint& p3) {
  m_ptCtrl[0] = p0;
  m_ptCtrl[1] = p1;
  m_ptCtrl[2] = p2;
  m_ptCtrl[3] = p3;
}

LBezier::~LBezier() = default;

LBezier& LBezier::operator=(const LBezier& b) {
  for (int i = 0; i < 4; ++i) m_ptCtrl[i] = b.m_ptCtrl[i];
  Build();
  return *this;
}

void LBezier::Build() {
  const LPoint* p = m_ptCtrl;
  m_dCoefX[0] = -p[0].x + 3 * p[1].x - 3 * p[2].x + p[3].x;
  m_dCoefX[1] = 3 * (p[0].x - 2 * p[1].x + p[2].x);
  m_dCoefX[2] = 3 * (p[1].x - p[0].x);
  m_dCoefX[3] = p[0].x;
  m_dCoefY[0] = -p[0].y + 3 * p[1].y - 3 * p[2].y + p[3].y;
  m_dCoefY[1] = 3 * (p[0].y - 2 * p[1].y + p[2].y);
  m_dCoefY[2] = 3 * (p[1].y - p[0].y);
  m_dCoefY[3] = p[0].y;
  GetSegLen();
}

void LBezier::GetSegLen() {
  Vec3 p[4];
  control_points(m_ptCtrl, p);
  // A left-endpoint rule on the six sixths.
  m_aSegLen.RemoveAll();
  m_dLength = 0;
  for (int i = 0; i < 6; ++i) {
    const double entry = quorl::detail::speed_at(p, i * kSixth) * kSixth;
    m_aSegLen.Add(entry);
    m_dLength += entry;
  }
}

LPoint LBezier::GetPt(double t) const {
  Vec3 p[4];
  control_points(m_ptCtrl, p);
  return to_point(quorl::detail::point_at(p, t));
}

LPoint LBezier::GetPt(const LPoint& p) const { return GetPt(GetT(p, 1)); }

double LBezier::GetT(const LPoint& p, int b3D) const {
  auto distance = [&p, b3D](const LPoint& q) { return b3D ? p.Distance(q) : p.DistanceXY(q); };
  double best = distance(m_ptCtrl[0]);
  double tBest = 0;
  // t accumulates by repeated addition: 99 samples from 0.01 to about 0.99.
  for (double t = kSampleStep; t < 1; t += kSampleStep) {
    const double d = distance(GetPt(t));
    if (d < best) {
      best = d;
      tBest = t;
    }
  }
  return tBest;
}

double LBezier::GetLength(double t0, double t1) const {
  Vec3 p[4];
  control_points(m_ptCtrl, p);
  const double h = (t1 - t0) / 6;
  double sum = 0;
  for (int k = 0; k < 6; ++k) sum += quorl::detail::speed_at(p, t0 + h / 2 + k * h) * h;
  return sum;
}

int LBezier::GetLengthPt(double t0, LPoint& out, double len) const {
  const int n = m_aSegLen.GetSize();
  // The length of the table up to t0, interpolated within its sixth as the
  // walk below interpolates, so that t0 = 0 counts from P0 exactly.
  double origin = 0;
  if (t0 > 0) {
    for (int i = 0; i < n; ++i) {
      const double sixths = t0 * 6 - i;
      if (sixths >= 1) {
        origin += m_aSegLen[i];
        continue;
      }
      origin += m_aSegLen[i] * sixths;
      break;
    }
  }
  const double target = origin + len;
  double acc = 0;
  for (int i = 0; i < n; ++i) {
    const double entry = m_aSegLen[i];
    acc += entry;
    if (acc >= target) {
      if (entry > 0) {
        const double f = (acc - target) / entry;
        out = GetPt((i + 1 - f) / 6);
      } else {
        out = GetPt(i / 6.0);
      }
      return 1;
    }
  }
  out = GetPt(1.0);
  return 1;
}

int LBezier::GetLengthPt(const LPoint& p, LPoint& out, double len) const {
  return GetLengthPt(GetT(p, 1), out, len);
}

void LBezier::Split(LBezier& first, LBezier& second, double t) const {
  Vec3 p[4], a[4], b[4];
  control_points(m_ptCtrl, p);
  quorl::detail::split_at(p, t, a, b);
  set_control_points(first, a);
  set_control_points(second, b);
}

void LBezier::Split(LBezier& first, LBezier& second, const LPoint& p) const {
  Split(first, second, GetT(p, 1));
}

void LBezier::Revers() {
  const LPoint p0(m_ptCtrl[0]), p1(m_ptCtrl[1]);
  m_ptCtrl[0] = m_ptCtrl[3];
  m_ptCtrl[1] = m_ptCtrl[2];
  m_ptCtrl[2] = p1;
  m_ptCtrl[3] = p0;
}

void LBezier::MoveAt(double t, const LPoint& q) {
  double w[4];
  quorl::detail::bernstein(t, w);
  const LPoint* p = m_ptCtrl;
  // R: what the two inner handles must contribute at t.
  const LPoint r(q.x - w[0] * p[0].x - w[3] * p[3].x, q.y - w[0] * p[0].y - w[3] * p[3].y,
                 q.z - w[0] * p[0].z - w[3] * p[3].z);
  if (t <= kFirstThird) {
    m_ptCtrl[1] = LPoint((r.x - w[2] * p[2].x) / w[1], (r.y - w[2] * p[2].y) / w[1],
                         (r.z - w[2] * p[2].z) / w[1]);
  } else if (t >= kLastThird) {
    m_ptCtrl[2] = LPoint((r.x - w[1] * p[1].x) / w[2], (r.y - w[1] * p[1].y) / w[2],
                         (r.z - w[1] * p[1].z) / w[2]);
  } else {
    // Both handles move; exactly through q only at t = 0.5.
    const LPoint o1(p[1]), o2(p[2]);
    const double k = t / (1 - t);
    const double d1 = k * w[2] + w[1], d2 = k * w[1] + w[2];
    m_ptCtrl[1] = LPoint((k * w[2] * o1.x + r.x - w[2] * o2.x) / d1,
                         (k * w[2] * o1.y + r.y - w[2] * o2.y) / d1,
                         (k * w[2] * o1.z + r.z - w[2] * o2.z) / d1);
    m_ptCtrl[2] = LPoint((k * w[1] * o2.x + r.x - w[1] * o1.x) / d2,
                         (k * w[1] * o2.y + r.y - w[1] * o1.y) / d2,
                         (k * w[1] * o2.z + r.z - w[1] * o1.z) / d2);
  }
}

LBox LBezier::GetRoundBox() const {
  Vec3 p[4];
  control_points(m_ptCtrl, p);
  return box_of(p);
}

int LBezier::IsOn(const LPoint& p, double tol, int b3D) {
  if (tol < 1) tol = 1;
  if (tol > kLargestTolerance) tol = kLargestTolerance;
  Build();
  Vec3 q[4];
  control_points(m_ptCtrl, q);
  // The halves of the hit test are built from the control points alone, so
  // they need no length tables; a curve that is not finite would never
  // shrink to a leaf.
  if (!all_finite(q, b3D)) return 0;
  return piece_near(q, p, tol, b3D);
}

void LBezier::Draw(CDC* pDC) const {
  if (!pDC) return;
  const POINT pts[4] = {m_ptCtrl[0], m_ptCtrl[1], m_ptCtrl[2], m_ptCtrl[3]};
  pDC->PolyBezier(pts, 4);
}
