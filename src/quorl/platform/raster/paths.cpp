// Paths: recording figures while a path is open, flattening them, and
// turning a closed path into points, a region or the clip region.
#include <quorl/platform/raster/dc_p.h>

namespace quorl::detail {

namespace {

DPoint to_d(POINT p) { return DPoint{static_cast<double>(p.x), static_cast<double>(p.y)}; }

// The lines of the Bezier from `from` through ctrl[0..2].
void flatten_one(POINT from, const POINT* ctrl, std::vector<POINT>& out) {
  const DPoint p[4] = {to_d(from), to_d(ctrl[0]), to_d(ctrl[1]), to_d(ctrl[2])};
  FlattenCubic(p, out);
}

// The closing flag is a bit beside the kind, so it has to be masked off before comparing: a closed
// line's 3 becomes PT_LINETO, 2.
BYTE kind_of(BYTE type) { return type & static_cast<BYTE>(~PT_CLOSEFIGURE); }
bool closes(BYTE type) { return (type & PT_CLOSEFIGURE) != 0; }

}  // namespace

// Points and types grow in step, one type for each point. Two moves in a row leave a single point,
// the later one.
void Path::MoveTo(POINT p) {
  // A figure that is only a start point ends where the next one starts.
  if (!types.empty() && types.back() == PT_MOVETO) {
    points.back() = p;
  } else {
    points.push_back(p);
    types.push_back(PT_MOVETO);
  }
  in_figure = true;
}

// from is the current position and counts only when no figure is open, as after CloseFigure; it
// then becomes the start of a new one. Otherwise the line goes on from the last point recorded.
void Path::LineTo(POINT from, POINT p) {
  if (!in_figure) MoveTo(from);
  points.push_back(p);
  types.push_back(PT_LINETO);
}

// n must be a multiple of three, since Flatten and Polygons read the control points in threes.
void Path::BezierTo(POINT from, const POINT* pts, int n) {
  if (!in_figure) MoveTo(from);
  points.insert(points.end(), pts, pts + n);
  types.insert(types.end(), static_cast<size_t>(n), PT_BEZIERTO);
}

bool Path::CloseFigure() {
  if (!in_figure || types.empty() || types.back() == PT_MOVETO) return false;
  // The flag goes on the last point and no point is added; the closing line is implied.
  types.back() |= PT_CLOSEFIGURE;
  in_figure = false;
  return true;
}

// pts[0] is the start, so n must be at least 1, and a Bezier figure has 1 + 3k points.
void Path::AddFigure(const POINT* pts, int n, bool bezier) {
  MoveTo(pts[0]);
  points.insert(points.end(), pts + 1, pts + n);
  types.insert(types.end(), static_cast<size_t>(n - 1), bezier ? PT_BEZIERTO : PT_LINETO);
  CloseFigure();
  // With n = 1, CloseFigure refuses the lone start point and leaves in_figure set, so it is
  // cleared here in any case.
  in_figure = false;
}

// Builds new lists instead of editing in place, because each curve needs its old neighbours: it
// starts at points[i - 1], which exists as every figure begins with a move.
void Path::Flatten() {
  std::vector<POINT> pts;
  std::vector<BYTE> ts;
  const size_t n = points.size();
  for (size_t i = 0; i < n;) {
    if (kind_of(types[i]) != PT_BEZIERTO) {
      pts.push_back(points[i]);
      ts.push_back(types[i]);
      ++i;
      continue;
    }
    // Beziers come in threes after the point they start from.
    std::vector<POINT> line;
    flatten_one(points[i - 1], &points[i], line);
    for (const POINT& p : line) {
      pts.push_back(p);
      ts.push_back(PT_LINETO);
    }
    // The curve's closing flag sits on its third control point, which is not copied, so it moves
    // to the last line made from it.
    if (closes(types[i + 2])) ts.back() |= PT_CLOSEFIGURE;
    i += 3;
  }
  points = std::move(pts);
  types = std::move(ts);
}

// Gives one polygon per figure, curves turned into lines. Figures left open are included too, as
// the scan converter joins a polygon's last point to its first.
PolygonSet Path::Polygons() const {
  PolygonSet set;
  std::vector<POINT> figure;
  auto flush = [&] {
    if (!figure.empty()) set.Add(figure.data(), static_cast<int>(figure.size()));
    figure.clear();
  };
  for (size_t i = 0; i < points.size(); ++i) {
    const BYTE kind = kind_of(types[i]);
    if (kind == PT_MOVETO) {
      flush();
      figure.push_back(points[i]);
    } else if (kind == PT_LINETO) {
      figure.push_back(points[i]);
    } else {
      flatten_one(points[i - 1], &points[i], figure);
      // Together with the loop's own step this passes three control points, and it leaves i on the
      // last of them, where the test below finds the closing flag.
      i += 2;
    }
    if (closes(types[i])) flush();
  }
  // The last figure has no move after it, so if it was left open it is added here.
  flush();
  return set;
}

}  // namespace quorl::detail

using quorl::detail::AddRegion;
using quorl::detail::DeviceContext;
using quorl::detail::FillRule;
using quorl::detail::FindDC;
using quorl::detail::Path;
using quorl::detail::Region;
using quorl::detail::RegionOfPolygons;
using quorl::detail::RegionOp;
using quorl::detail::RegionOpOfMode;
using quorl::detail::SelectClipRegion;
using quorl::detail::Surface;

namespace {

// Gives the path only between EndPath and whatever clears it or begins another; one still being
// recorded counts as missing.
Path* closed_path(HDC hdc, DeviceContext** out = nullptr) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || dc->path.state != Path::State::kClosed) return nullptr;
  if (out) *out = dc;
  return &dc->path;
}

bool region_of_path(const DeviceContext& dc, Region* out) {
  return RegionOfPolygons(
      dc.path.Polygons(),
      dc.state.poly_fill_mode == WINDING ? FillRule::kWinding : FillRule::kAlternate, out);
}

}  // namespace

BOOL BeginPath(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  // A path already recorded or still open is dropped without an error.
  dc->path.Clear();
  dc->path.state = Path::State::kOpen;
  return TRUE;
}

BOOL EndPath(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !dc->Recording()) return FALSE;
  dc->path.state = Path::State::kClosed;
  return TRUE;
}

BOOL AbortPath(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return FALSE;
  dc->path.Clear();
  return TRUE;
}

BOOL CloseFigure(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc && dc->Recording() && dc->path.CloseFigure();
}

BOOL FlattenPath(HDC hdc) {
  Path* path = closed_path(hdc);
  if (!path) return FALSE;
  path->Flatten();
  return TRUE;
}

// The path holds device points, so they come back through the mapping in force now, not the one
// used while recording. n = 0 asks for the count; arrays too short give -1 and are not written.
// The path is kept.
int GetPath(HDC hdc, LPPOINT pts, BYTE* types, int n) {
  DeviceContext* dc = nullptr;
  const Path* path = closed_path(hdc, &dc);
  if (!path || n < 0) return -1;
  const int count = static_cast<int>(path->points.size());
  if (n == 0) return count;
  if (n < count || !pts || !types) return -1;
  for (int i = 0; i < count; ++i) {
    pts[i] = dc->ToLogical(path->points[i]);
    types[i] = path->types[i];
  }
  return count;
}

HRGN PathToRegion(HDC hdc) {
  DeviceContext* dc = nullptr;
  if (!closed_path(hdc, &dc)) return nullptr;
  Region r;
  const bool made = region_of_path(*dc, &r);
  // The path is used up even when no region could be made.
  dc->path.Clear();
  return made ? AddRegion(std::move(r)) : nullptr;
}

BOOL SelectClipPath(HDC hdc, int mode) {
  DeviceContext* dc = nullptr;
  if (!closed_path(hdc, &dc)) return FALSE;
  RegionOp op = RegionOp::kAnd;
  // A bad mode is refused before the path is touched, so the caller can try again. RGN_COPY skips
  // the lookup, and op is then not used.
  if (mode != RGN_COPY && !RegionOpOfMode(mode, &op)) return FALSE;
  Region r;
  const bool made = region_of_path(*dc, &r);
  dc->path.Clear();
  if (!made) return FALSE;
  if (mode != RGN_COPY) {
    // With no clip region the whole surface is the current clip.
    const Surface s = dc->GetSurface();
    // For the other modes, the clip region is combined uncut, even where it reaches past the
    // surface; Target cuts the result later.
    const Region current =
        dc->state.clip ? *dc->state.clip : Region::FromRect(0, 0, s.width, s.height);
    r = Region::Combine(current, r, op);
  }
  SelectClipRegion(*dc, &r);
  return TRUE;
}
