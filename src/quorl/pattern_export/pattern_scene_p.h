// What an export draws, gathered from the layers once for every format:
// each layer's pieces (closed regions, their outlines as lines, arcs and
// cubic Beziers in walk order), its free curves and its text blocks, in
// drawing units; and the flattening of those segments to a tolerance.
#pragma once

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LRect.h>

#include <string>
#include <vector>

class LCurve;
class LDye;
class LLayer;
class LRgn;
class LTextBlock;

namespace quorl::detail {

struct PathSegment {
  enum class Kind { kLine, kArc, kBezier };
  Kind kind = Kind::kLine;
  LPoint from, to;
  LPoint handle1, handle2;  // a Bezier's inner control points
  // An arc's circle, and its sweep from `from` in radians: positive where
  // the angle grows (from +x towards +y), never more than a whole turn.
  LPoint centre;
  double radius = 0;
  double startAngle = 0;
  double sweep = 0;
};

struct Piece {
  LRgn* region = nullptr;
  std::string name;                  // unique in the export
  std::vector<PathSegment> outline;  // closed: the last segment ends at the first's start
};

struct SceneLayer {
  std::string name;  // UTF-8, never empty
  std::vector<Piece> pieces;
  std::vector<LCurve*> curves;      // every curve with both end points
  std::vector<LCurve*> freeCurves;  // those that border no region
  std::vector<LTextBlock*> texts;
};

struct Scene {
  std::vector<SceneLayer> layers;
  // The box of everything drawn: outlines, free curves, text rectangles.
  LRect extent;
  double mmPerUnit = 1.0;  // the drawing unit on paper
  bool empty = true;
};

// The segment of curve c walked from `from` to `to` (its two ends, either
// way round).
PathSegment CurveSegment(const LCurve& c, const LPoint& from, const LPoint& to);

// Rebuilds regions that are due for it and gathers the layers' content.
Scene GatherScene(const std::vector<LLayer*>& layers);

// The segment as a polyline whose points lie on it and whose chords stay
// within tolerance of it; appends to `points` all but the segment's start.
void FlattenSegment(const PathSegment& s, double tolerance, std::vector<LPoint>& points);

// A closed outline as a polygon (the first point not repeated at the end).
std::vector<LPoint> FlattenOutline(const std::vector<PathSegment>& outline, double tolerance);

// Signed area of a polygon by the shoelace formula (positive where it runs
// with growing angles).
double PolygonArea(const std::vector<LPoint>& polygon);

// Whether p lies inside the polygon (even-odd crossings).
bool PolygonContains(const std::vector<LPoint>& polygon, const LPoint& p);

// The first dye of the region's texture, or null.
const LDye* FirstDye(const LRgn& region);

}  // namespace quorl::detail
