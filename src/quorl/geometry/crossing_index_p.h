// Where the subdivision of a segment-segment intersection can skip the
// line scan of an edge, or part of it: an index of the other curve's pieces.
#pragma once

#include <quorl/geometry/LBezier.h>
#include <quorl/geometry/bezier_p.h>

#include <cstdint>
#include <limits>

namespace quorl::detail {

// Boxes of the other curve's polynomials over 32 equal parameter pieces of
// [0, 1], in 4 groups, and over 8 parts of each piece once a query needs
// them. An edge of a subdivision rectangle counts as crossed when one of
// the crossings that the line scan reports for the edge's line lies along
// the edge; the index tells, conservatively, when no such report can exist
// (for a whole rectangle or for one edge), up to which parameter one can,
// and on which pieces the scan's cubic keeps clear of zero. It belongs to
// one intersection: it keeps a pointer to the other curve's polynomials.
class CrossingIndex {
 public:
  // eps: the root tolerance of the other curve's line scan.
  CrossingIndex(const LBezier& other, double eps);

  struct EdgeView {
    // False only when no parameter in [0, 1] that the scan could report
    // for the edge's line has its coordinate along the edge within the
    // given range: every reported parameter lies on the curve within the
    // scan's tolerance band of the line, or within eps/2 of a true meeting
    // point.
    bool mayCross;
    // Where the scan's cubic provably keeps one sign with |value| >= eps:
    // on the pieces whose coordinate across the line (x when vertical,
    // else y) stays clear of [quietLo, quietHi]; none when not usable.
    bool usable;
    bool vertical;
    double quietLo, quietHi;
    // No parameter beyond this one that the scan could report lies along
    // the edge (the end of the last piece that may hold one).
    double horizon;
  };
  static constexpr double kNoHorizon = std::numeric_limits<double>::infinity();

  // The sub-pieces of the other curve near a subdivision rectangle, in
  // ascending order: every one that any edge of the rectangle could find a
  // candidate. When `all`, there is no list and every piece is looked at.
  struct Near {
    static constexpr int kMost = 24;  // the sub-pieces of three pieces
    bool all = true;
    int count = 0;
    std::uint16_t sub[kMost];
  };
  // The sub-pieces near the rectangle spanned by the corners a and b.
  Near Around(const Vec3& a, const Vec3& b) const;

  // For the axis-parallel edge a->b whose coordinate along it (x when
  // alongX, else y) must lie in [lo, hi]; an edge of any other kind may
  // always cross and has no quiet pieces. near: the sub-pieces near the
  // rectangle the edge belongs to.
  EdgeView View(const Vec3& a, const Vec3& b, bool alongX, double lo, double hi,
                const Near& near) const;

  // The end of the run of the view's quiet pieces that holds the parameter
  // z, or z when its piece is not quiet. The pieces are looked at only as
  // far as the scan gets.
  double QuietUntil(const EdgeView& view, double z) const {
    if (!view.usable || !(z >= 0) || !(z < 1)) return z;
    const double* lo = view.vertical ? m_xLo : m_yLo;
    const double* hi = view.vertical ? m_xHi : m_yHi;
    auto quiet = [&](int i) { return (hi[i] < view.quietLo) | (lo[i] > view.quietHi); };
    int i = static_cast<int>(z * kPieces);  // exact: kPieces is a power of two
    if (!quiet(i)) return z;
    while (i < kPieces && quiet(i)) ++i;
    return static_cast<double>(i) / kPieces;
  }

 private:
  static constexpr int kPieces = 32;
  static constexpr int kGroup = 8;  // pieces per group
  static constexpr int kGroups = kPieces / kGroup;

  static constexpr int kSub = 8;  // sub-pieces per piece, boxed when first needed

  // Boxes the sub-pieces of piece i, once.
  void Refine(int i) const;

  const double* m_x = nullptr;  // the other curve's polynomials
  const double* m_y = nullptr;
  bool m_usable = false;
  double m_eps = 0;
  double m_tolerance = 0;  // room for rounding, in drawing units
  double m_driftX = 0;     // how far x(t) moves over half a tolerance of t
  double m_driftY = 0;
  // The pieces' ranges of x(t) and y(t), one array per bound, so that the
  // queries run over them in straight loops.
  double m_xLo[kPieces], m_xHi[kPieces], m_yLo[kPieces], m_yHi[kPieces];
  // The same for groups of consecutive pieces.
  double m_gxLo[kGroups], m_gxHi[kGroups], m_gyLo[kGroups], m_gyHi[kGroups];
  // The same for the sub-pieces of the pieces whose bit is set in
  // m_refined: a piece that only its whole box makes a candidate is
  // looked at closer, which spares the scans of lines that pass near the
  // curve without meeting the edge.
  mutable std::uint32_t m_refined = 0;
  mutable double m_sxLo[kPieces * kSub], m_sxHi[kPieces * kSub];
  mutable double m_syLo[kPieces * kSub], m_syHi[kPieces * kSub];
};

}  // namespace quorl::detail
