// GDI regions: making, combining and testing them, and IntersectRect.
#include <quorl/platform/raster/dc_p.h>

#include <algorithm>

namespace quorl::detail {

namespace {

// A region from a path or polygon holds at most this many rows, which
// bounds its memory whatever coordinates come in.
constexpr int kMaxRegionRows = 1 << 20;

}  // namespace

// RGN_COPY lands in the default branch: it is no pairwise operation, so CombineRgn deals with it
// before calling here. On false, *op stays unwritten.
bool RegionOpOfMode(int mode, RegionOp* op) {
  switch (mode) {
    case RGN_AND:
      *op = RegionOp::kAnd;
      return true;
    case RGN_OR:
      *op = RegionOp::kOr;
      return true;
    case RGN_XOR:
      *op = RegionOp::kXor;
      return true;
    case RGN_DIFF:
      *op = RegionOp::kDiff;
      return true;
    default:
      return false;
  }
}

// No rows to scan counts as success with an empty region; false means only that the shape is too
// tall, and *out then keeps its old value.
bool RegionOfPolygons(const PolygonSet& polys, FillRule rule, Region* out) {
  int top = 0, bottom = 0;
  if (!polys.RowRange(&top, &bottom)) {
    *out = Region();
    return true;
  }
  // Widened before subtracting so the difference cannot overflow int. Exactly 1 << 20 rows still
  // pass.
  if (static_cast<long long>(bottom) - top > kMaxRegionRows) return false;
  RegionBuilder builder;
  ScanPolygons(polys, rule, top, bottom, builder);
  *out = builder.Finish();
  return true;
}

// The region is moved into a heap object whose ownership passes to AddObject; callers get just the
// handle.
HRGN AddRegion(Region r) {
  return static_cast<HRGN>(AddObject(std::make_unique<RegionObject>(std::move(r))));
}

}  // namespace quorl::detail

using quorl::detail::AddRegion;
using quorl::detail::FillRule;
using quorl::detail::Find;
using quorl::detail::PolygonSet;
using quorl::detail::Region;
using quorl::detail::RegionObject;
using quorl::detail::RegionOfPolygons;
using quorl::detail::RegionOp;
using quorl::detail::RegionOpOfMode;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // Corners may come in either order: (10, 20, 4, 5) becomes left 4, top 5, right 10, bottom 20.
  return AddRegion(Region::FromRect(std::min(left, right), std::min(top, bottom),
                                    std::max(left, right), std::max(top, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
  return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* pts, int n, int mode) {
  // Null pts is accepted only together with n == 0.
  if (n < 0 || (n > 0 && !pts) || (mode != ALTERNATE && mode != WINDING)) return nullptr;
  PolygonSet set;
  set.Add(pts, n);
  Region r;
  if (!RegionOfPolygons(set, mode == WINDING ? FillRule::kWinding : FillRule::kAlternate, &r))
    return nullptr;
  return AddRegion(std::move(r));
}

// dst must already be a region: its contents are replaced and its handle stays valid. It may also
// be one of the sources, since the result is computed before it is assigned.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  auto* d = Find<RegionObject>(dst, OBJ_REGION);
  auto* a = Find<RegionObject>(src1, OBJ_REGION);
  if (!d || !a) return RGN_ERROR;
  // Handled before src2 is looked up, so a copy ignores that handle.
  if (mode == RGN_COPY) {
    d->region = a->region;
    return d->region.Kind();
  }
  auto* b = Find<RegionObject>(src2, OBJ_REGION);
  RegionOp op;
  // op is uninitialised until RegionOpOfMode succeeds, so this return must precede its use.
  if (!b || !RegionOpOfMode(mode, &op)) return RGN_ERROR;
  d->region = Region::Combine(a->region, b->region, op);
  return d->region.Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  auto* r = Find<RegionObject>(rgn, OBJ_REGION);
  return r && r->region.Contains(x, y);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto* ra = Find<RegionObject>(a, OBJ_REGION);
  auto* rb = Find<RegionObject>(b, OBJ_REGION);
  // A handle that is not a region equals nothing, not even itself.
  return ra && rb && ra->region == rb->region;
}

int GetRgnBox(HRGN rgn, LPRECT rc) {
  auto* r = Find<RegionObject>(rgn, OBJ_REGION);
  if (!r || !rc) return RGN_ERROR;
  *rc = r->region.Bounds();
  return r->region.Kind();
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // Built in a local so that dst may alias a or b.
  const RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
               std::min(a->bottom, b->bottom)};
  // Rectangles that merely touch do not intersect: spans 0..10 and 10..20 give left 10, right 10.
  if (r.left >= r.right || r.top >= r.bottom) {
    *dst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
