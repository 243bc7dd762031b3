// The index of a segment's pieces that spares the subdivision line scans
// which could not count.
#include <quorl/geometry/crossing_index_p.h>

#include <algorithm>
#include <cmath>

namespace {

// Rounding in the polynomials, the line cubic and the along test stays far
// below this share of the coordinates' size.
constexpr double kRoundingShare = 1e-9;
// A subdivision rectangle near more pieces than this gets no list of them.
constexpr int kMostNearPieces = 3;

double cubic(const double c[4], double t) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; }

double slope(const double c[4], double t) { return (3 * c[0] * t + 2 * c[1]) * t + c[2]; }

// The ranges of a t^3 + b t^2 + c t + d on the n pieces [k / d, (k + 1) / d]
// from k = first on: on each piece the Bernstein coefficients, which the
// values and slopes at its ends give (each end shared by two pieces).
void piece_ranges(const double c[4], int first, int n, int pieces, double* lo, double* hi) {
  const double third = 1.0 / (3 * pieces);  // a third of a piece's width
  double t = static_cast<double>(first) / pieces;
  double v0 = cubic(c, t), s0 = slope(c, t) * third;
  for (int k = 0; k < n; ++k) {
    t = static_cast<double>(first + k + 1) / pieces;
    const double v1 = cubic(c, t), s1 = slope(c, t) * third;
    const double b1 = v0 + s0, b2 = v1 - s1;
    lo[k] = std::min(std::min(v0, v1), std::min(b1, b2));
    hi[k] = std::max(std::max(v0, v1), std::max(b1, b2));
    v0 = v1;
    s0 = s1;
  }
}

// The largest |3a t^2 + 2b t + c| on [t0, t1]: at an end or at the vertex.
double largest_slope(const double c[4], double t0, double t1) {
  double m = std::max(std::fabs(slope(c, t0)), std::fabs(slope(c, t1)));
  if (c[0] != 0) {
    const double vertex = -c[1] / (3 * c[0]);
    if (vertex > t0 && vertex < t1) m = std::max(m, std::fabs(slope(c, vertex)));
  }
  return m;
}

}  // namespace

quorl::detail::CrossingIndex::CrossingIndex(const LBezier& other, double eps)
    : m_x(other.m_dCoefX), m_y(other.m_dCoefY), m_eps(eps) {
  const double* X = m_x;
  const double* Y = m_y;
  double size = 0;
  for (int i = 0; i < 4; ++i) size += std::fabs(X[i]) + std::fabs(Y[i]);
  if (!std::isfinite(size) || !(eps > 0) || !std::isfinite(eps)) return;
  m_tolerance = kRoundingShare * (1 + size);
  const double reach = eps / 2 + kRoundingShare;
  m_driftX = largest_slope(X, -reach, 1 + reach) * reach * (1 + kRoundingShare);
  m_driftY = largest_slope(Y, -reach, 1 + reach) * reach * (1 + kRoundingShare);
  piece_ranges(X, 0, kPieces, kPieces, m_xLo, m_xHi);
  piece_ranges(Y, 0, kPieces, kPieces, m_yLo, m_yHi);
  for (int g = 0; g < kGroups; ++g) {
    const int first = g * kGroup, last = first + kGroup;
    m_gxLo[g] = *std::min_element(m_xLo + first, m_xLo + last);
    m_gxHi[g] = *std::max_element(m_xHi + first, m_xHi + last);
    m_gyLo[g] = *std::min_element(m_yLo + first, m_yLo + last);
    m_gyHi[g] = *std::max_element(m_yHi + first, m_yHi + last);
  }
  m_usable = true;
}

void quorl::detail::CrossingIndex::Refine(int i) const {
  if (m_refined >> i & 1) return;
  const int first = i * kSub;
  piece_ranges(m_x, first, kSub, kPieces * kSub, m_sxLo + first, m_sxHi + first);
  piece_ranges(m_y, first, kSub, kPieces * kSub, m_syLo + first, m_syHi + first);
  m_refined |= std::uint32_t{1} << i;
}

quorl::detail::CrossingIndex::Near quorl::detail::CrossingIndex::Around(const Vec3& a,
                                                                        const Vec3& b) const {
  Near near;
  const double lengthX = std::fabs(b.x - a.x), lengthY = std::fabs(b.y - a.y);
  if (!m_usable || !(lengthX > 0) || !(lengthY > 0)) return near;
  const double size =
      std::max(std::max(std::fabs(a.x), std::fabs(b.x)), std::max(std::fabs(a.y), std::fabs(b.y)));
  if (!std::isfinite(size)) return near;
  // The farthest any edge's view reaches beyond the rectangle: across an
  // edge its band and drift; along it a unit (a short edge counts as a
  // unit long) and its room; and slack for the rounding of all of these.
  const double common = m_tolerance * (4 + 3 * size) + 1 + size * kRoundingShare;
  const double growX = m_eps / lengthY + m_driftX + common;
  const double growY = m_eps / lengthX + m_driftY + common;
  const double xLo = std::min(a.x, b.x) - growX, xHi = std::max(a.x, b.x) + growX;
  const double yLo = std::min(a.y, b.y) - growY, yHi = std::max(a.y, b.y) + growY;
  auto meets = [&](const double* xL, const double* xH, const double* yL, const double* yH, int i) {
    return (xL[i] <= xHi) & (xLo <= xH[i]) & (yL[i] <= yHi) & (yLo <= yH[i]);
  };
  near.all = false;
  static_assert(kMostNearPieces * kSub <= Near::kMost, "a list holds the sub-pieces it may get");
  unsigned groups = 0;
  for (int g = 0; g < kGroups; ++g)
    groups |= static_cast<unsigned>(meets(m_gxLo, m_gxHi, m_gyLo, m_gyHi, g)) << g;
  std::uint32_t pieces = 0;
  for (; groups != 0; groups &= groups - 1) {
    const int g = __builtin_ctz(groups);
    for (int piece = g * kGroup; piece < (g + 1) * kGroup; ++piece)
      pieces |= static_cast<std::uint32_t>(meets(m_xLo, m_xHi, m_yLo, m_yHi, piece)) << piece;
  }
  const int nearPieces = __builtin_popcount(pieces);
  // A rectangle near many pieces (the first, large ones of a subdivision)
  // leaves the search to the views: a list would spare them little.
  if (nearPieces > kMostNearPieces) {
    near.all = true;
    return near;
  }
  for (; pieces != 0; pieces &= pieces - 1) {
    const int piece = __builtin_ctz(pieces);
    Refine(piece);
    // Every sub-piece is written; only those near are counted.
    for (int k = piece * kSub; k < (piece + 1) * kSub; ++k) {
      near.sub[near.count] = static_cast<std::uint16_t>(k);
      near.count += meets(m_sxLo, m_sxHi, m_syLo, m_syHi, k);
    }
  }
  return near;
}

quorl::detail::CrossingIndex::EdgeView quorl::detail::CrossingIndex::View(
    const Vec3& a, const Vec3& b, bool alongX, double lo, double hi, const Near& near) const {
  // x = at for an edge along y, y = at for one along x; the scan's cubic is
  // the edge's length times the distance from the line.
  const bool vertical = a.x == b.x;
  if (!m_usable || (!vertical && a.y != b.y)) return EdgeView{true, false, false, 0, 0, kNoHorizon};
  const double at = vertical ? a.x : a.y;
  const double length = std::fabs(vertical ? b.y - a.y : b.x - a.x);
  if (!(length > 0)) return EdgeView{true, false, false, 0, 0, kNoHorizon};
  const double band = m_eps / length + m_tolerance * (1 + std::fabs(at));
  const double room = m_tolerance * (1 + std::fabs(lo) + std::fabs(hi));
  const double aLo = lo - room, aHi = hi + room;
  // Across the line: a reported point's distance from it, plus its drift.
  const double drift = vertical ? m_driftX : m_driftY;
  const double cLo = at - band - drift, cHi = at + band + drift;
  // Groups first: a group that is no candidate, or wholly clear of the
  // line, settles its eight pieces at once.
  const double* alongLo = alongX ? m_xLo : m_yLo;
  const double* alongHi = alongX ? m_xHi : m_yHi;
  const double* acrossLo = vertical ? m_xLo : m_yLo;
  const double* acrossHi = vertical ? m_xHi : m_yHi;
  const double* gAlongLo = alongX ? m_gxLo : m_gyLo;
  const double* gAlongHi = alongX ? m_gxHi : m_gyHi;
  const double* gAcrossLo = vertical ? m_gxLo : m_gyLo;
  const double* gAcrossHi = vertical ? m_gxHi : m_gyHi;
  const double* sAlongLo = alongX ? m_sxLo : m_syLo;
  const double* sAlongHi = alongX ? m_sxHi : m_syHi;
  const double* sAcrossLo = vertical ? m_sxLo : m_syLo;
  const double* sAcrossHi = vertical ? m_sxHi : m_syHi;
  // Plain & and | below: every comparison is made, which costs less than
  // the branches that would skip some.
  auto candidate = [&](const double* aL, const double* aH, const double* cL, const double* cH,
                       int i) {
    return (aL[i] <= aHi) & (aLo <= aH[i]) & (cL[i] <= cHi) & (cLo <= cH[i]);
  };
  // The last candidate piece, searched from the end: no report beyond it
  // can lie along the edge.
  int last = -1;
  for (int j = near.all ? -1 : near.count - 1; j >= 0 && last < 0; --j)
    if (candidate(sAlongLo, sAlongHi, sAcrossLo, sAcrossHi, near.sub[j])) last = near.sub[j] / kSub;
  for (int g = near.all ? kGroups - 1 : -1; g >= 0 && last < 0; --g) {
    if (!candidate(gAlongLo, gAlongHi, gAcrossLo, gAcrossHi, g)) continue;
    unsigned bits = 0;
    for (int i = 0; i < kGroup; ++i)
      bits |= static_cast<unsigned>(candidate(alongLo, alongHi, acrossLo, acrossHi, g * kGroup + i))
              << i;
    for (int i = kGroup - 1; i >= 0 && last < 0; --i) {
      if (!(bits >> i & 1)) continue;
      const int piece = g * kGroup + i;
      Refine(piece);
      for (int k = piece * kSub; k < (piece + 1) * kSub && last < 0; ++k)
        if (candidate(sAlongLo, sAlongHi, sAcrossLo, sAcrossHi, k)) last = piece;
    }
  }
  if (last < 0) return EdgeView{false, false, false, 0, 0, 0};
  return EdgeView{true,      true,      vertical,
                  at - band, at + band, static_cast<double>(last + 1) / kPieces};
}
