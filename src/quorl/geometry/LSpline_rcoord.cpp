// LSpline: relative coordinates, a point's position as the fraction of the
// spline's length at its nearest sampled position and its signed distance.
#include <quorl/geometry/LSpline.h>

#include <cmath>
#include <vector>

namespace {

// GetRCoord samples the spline at this fraction of its length, and the
// direction at a position is the chord over the same fraction.
constexpr double kRateStep = 0.005;
// GetRCoordEx samples the spline once, at this many positions.
constexpr int kExSamples = 250;
// A spline whose control points coincide measures a few rounding errors of
// its solve; anything shorter than this has no length to relate to.
constexpr double kNoLength = 1e-9;
// Golden-section steps that refine an attached point's rate to about 1e-13
// of the length.
constexpr int kRefineSteps = 60;

void fail(int* pOk) {
  if (pOk) *pOk = 0;
}

// cross(d, q - s) in the XY projection: positive when q lies on the left of
// the direction d at s.
double side(const LPoint& q, const LPoint& s, const LSize& d) {
  return (q.y - s.y) * d.cx - (q.x - s.x) * d.cy;
}

// The spline's position at a rate and the chord to its neighbour the
// direction is taken from: behind it, or ahead of it near the start. The
// point at distance d across is at + (d / c) * (v.y, -v.x), d negated ahead.
struct RateFrame {
  LPoint at;
  double vx, vy, c;
  bool behind;
};

RateFrame frame_at(LSpline& s, double rate, double len) {
  RateFrame f;
  LPoint near;
  s.GetLengthPt(f.at, rate * len);
  f.behind = rate >= kRateStep;
  s.GetLengthPt(near, (f.behind ? rate - kRateStep : rate + kRateStep) * len);
  f.vx = near.x - f.at.x;
  f.vy = near.y - f.at.y;
  f.c = std::hypot(f.vx, f.vy);
  return f;
}

}  // namespace

double LSpline::RelativeLength() {
  if (m_aCtlPts.GetSize() < 2) return 0;
  const double len = GetLength();
  return len > kNoLength ? len : 0;
}

LRCoord LSpline::GetRCoord(const LPoint& p, int* pOk) {
  const double len = RelativeLength();
  if (len == 0) {
    fail(pOk);
    return LRCoord(0, 0);
  }
  LPoint best = *m_aCtlPts[0];
  double rate = 0;
  double dist = p.Distance(best);
  LPoint q;
  for (double f = kRateStep; f < 1; f += kRateStep) {
    GetLengthPt(q, f * len);
    const double d = p.Distance(q);
    if (d < dist) {
      best = q;
      rate = f;
      dist = d;
    }
  }
  // The direction points backwards along the spline.
  LSize back;
  if (rate >= kRateStep) {
    GetLengthPt(q, (rate - kRateStep) * len);
    back = q - best;
  } else {
    GetLengthPt(q, (rate + kRateStep) * len);
    back = best - q;
  }
  if (side(p, best, back) >= 0) dist = -dist;
  return LRCoord(rate, dist);
}

int LSpline::GetRCoordEx(CArray<LRCoord, LRCoord&>* out, LSpline* other) {
  if (!out || !other) return 0;
  const double len = RelativeLength();
  if (len == 0) return 0;
  out->RemoveAll();
  std::vector<LPoint> samples(kExSamples);
  for (int k = 0; k < kExSamples; ++k)
    GetLengthPt(samples[static_cast<std::size_t>(k)], k * len / kExSamples);
  for (int i = 0; i < other->m_aCtlPts.GetSize(); ++i) {
    const LPoint* q = other->m_aCtlPts[i];
    LRCoord rc;
    if (q) {
      std::size_t k = 0;
      double dist = q->Distance(samples[0]);
      for (std::size_t j = 1; j < samples.size(); ++j) {
        const double d = q->Distance(samples[j]);
        if (d < dist) {
          k = j;
          dist = d;
        }
      }
      const LSize ahead = k > 0 ? samples[k] - samples[k - 1] : samples[1] - samples[0];
      rc = LRCoord(static_cast<double>(k) / kExSamples,
                   side(*q, samples[k], ahead) > 0 ? dist : -dist);
    }
    out->Add(rc);
  }
  return 1;
}

LPoint LSpline::GetPtFromRCoord(const LRCoord& rc, int* pOk) {
  const double len = RelativeLength();
  if (len == 0) {
    fail(pOk);
    return LPoint(0, 0, 0);
  }
  const RateFrame f = frame_at(*this, rc.m_dRate, len);
  if (f.c == 0) {
    fail(pOk);
    return LPoint(f.at.x, f.at.y, 0);
  }
  const double d = f.behind ? rc.m_dDist : -rc.m_dDist;
  return LPoint(f.at.x + d / f.c * f.vy, f.at.y - d / f.c * f.vx, 0);
}

// The rate of the nearest position, refined between the neighbouring
// samples by golden-section search, and the distance measured across the
// direction that GetPtFromRCoord uses there, so that converting back
// returns the point.
LRCoord LSpline::PreciseRCoord(const LPoint& p) {
  const double len = RelativeLength();
  const auto distanceAt = [&](double r) {
    LPoint q;
    GetLengthPt(q, r * len);
    return p.Distance(q);
  };
  const int samples = static_cast<int>(std::lround(1 / kRateStep));
  double rate = 0;
  double best = distanceAt(0);
  for (int k = 1; k <= samples; ++k) {
    const double d = distanceAt(static_cast<double>(k) / samples);
    if (d < best) {
      best = d;
      rate = static_cast<double>(k) / samples;
    }
  }
  const double golden = (std::sqrt(5.0) - 1) / 2;
  double lo = std::fmax(0, rate - kRateStep);
  double hi = std::fmin(1, rate + kRateStep);
  double m1 = hi - golden * (hi - lo), m2 = lo + golden * (hi - lo);
  double d1 = distanceAt(m1), d2 = distanceAt(m2);
  for (int i = 0; i < kRefineSteps; ++i) {
    if (d1 < d2) {
      hi = m2;
      m2 = m1;
      d2 = d1;
      m1 = hi - golden * (hi - lo);
      d1 = distanceAt(m1);
    } else {
      lo = m1;
      m1 = m2;
      d1 = d2;
      m2 = lo + golden * (hi - lo);
      d2 = distanceAt(m2);
    }
  }
  const double refined = (lo + hi) / 2;
  if (distanceAt(refined) < best) rate = refined;

  const RateFrame f = frame_at(*this, rate, len);
  if (f.c == 0) return LRCoord(rate, 0);
  const double across = ((p.x - f.at.x) * f.vy - (p.y - f.at.y) * f.vx) / f.c;
  return LRCoord(rate, f.behind ? across : -across);
}
