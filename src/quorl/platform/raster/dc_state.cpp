// Device contexts: making and deleting them, their state, SaveDC and
// RestoreDC, the map modes and the clip region.
#include <quorl/platform/raster/dc_p.h>
#include <quorl/platform/raster/dc_surface_p.h>
#include <quorl/platform/wgl_p.h>

#include <cstdlib>

namespace quorl::detail {

namespace {

using i64 = std::int64_t;
using i128 = __int128;

// a * b / c rounded to the nearest, halves away from zero.
i64 mul_div(i64 a, i64 b, i64 c) {
  // The product is formed in 128 bits, as a 64-bit one could overflow. c must not be 0; callers
  // pass an extent for it.
  const i128 n = static_cast<i128>(a) * b;
  const bool negative = (n < 0) != (c < 0);
  const i128 an = n < 0 ? -n : n, ac = c < 0 ? -c : c;
  // Adding half the divisor before dividing rounds magnitudes: for 5 / 2 this is (10 + 2) / 4 = 3,
  // and -5 / 2 gives -3 once the sign is back.
  i128 q = (2 * an + ac) / (2 * ac);
  // The cap keeps the quotient within 64 bits for the cast and leaves the callers room to add an
  // origin before they clamp.
  if (q > kMaxDeviceCoord * i128{4}) q = kMaxDeviceCoord * i128{4};
  return static_cast<i64>(negative ? -q : q);
}

// Metric units of 0.1 mm on a 96 dot-per-inch device, y upwards: the
// extents a DC takes when it enters MM_ISOTROPIC.
constexpr SIZE kMetricWindowExt{254, 254};
// 254 units of 0.1 mm are 25.4 mm, one inch, and so 96 pixels; the negative y extent turns the
// axis upwards.
constexpr SIZE kMetricViewportExt{96, -96};

// In MM_ISOTROPIC a logical unit is as long in x as in y: the viewport
// extent with the larger scale shrinks to the other's scale.
void make_isotropic(DcState& s) {
  // The work is done on magnitudes and the viewport's own sign is put back at the end, so an axis
  // that points upwards stays so.
  const i64 wx = std::llabs(s.window_ext.cx), wy = std::llabs(s.window_ext.cy);
  const i64 vx = std::llabs(s.viewport_ext.cx), vy = std::llabs(s.viewport_ext.cy);
  // Compare vx / wx with vy / wy.
  const i64 sx = vx * wy, sy = vy * wx;
  // Cross products compare the two scales without rounding. With a window of 100 x 100 and a
  // viewport of 200 x -100, sx is 20000 and sy 10000, so cx shrinks to 100 * 100 / 100 = 100.
  if (sx < sy) {
    const i64 v = mul_div(wy, vx, wx);
    s.viewport_ext.cy = static_cast<LONG>(s.viewport_ext.cy < 0 ? -v : v);
  } else if (sy < sx) {
    const i64 v = mul_div(wx, vy, wy);
    s.viewport_ext.cx = static_cast<LONG>(s.viewport_ext.cx < 0 ? -v : v);
  }
}

// The pointer goes straight into the live DC, so it holds only until that DC is removed. Null
// stands for an unknown handle, which each caller turns into its own failure value.
DcState* state_of(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  return dc ? &dc->state : nullptr;
}

// The result is always true, even with no place to store, so that the call can end a chain of
// conditions as in get_value.
template <class T>
bool store(T* out, const T& value) {
  if (out) *out = value;
  return true;
}

}  // namespace

// Stock objects fill the pen, brush and font from the start, so the first SelectObject has an old
// handle to return. Only a memory DC takes a bitmap into its state; a window DC needs a window,
// whose bitmap GetSurface reads.
DeviceContext::DeviceContext(DcKind kind_, std::shared_ptr<WindowData> window_)
    : kind(kind_), window(std::move(window_)) {
  state.pen = Hold<PenObject>(static_cast<PenObject*>(StockObject(BLACK_PEN)));
  state.brush = Hold<BrushObject>(static_cast<BrushObject*>(StockObject(WHITE_BRUSH)));
  state.font = Hold<FontObject>(static_cast<FontObject*>(StockObject(SYSTEM_FONT)));
  if (kind == DcKind::kMemory) state.bitmap = Hold<BitmapObject>(DefaultBitmap());
}

// The bitmap is looked up on every call, so a bitmap newly selected, or newly given to the window,
// is seen at the next drawing call.
Surface DeviceContext::GetSurface() const {
  switch (kind) {
    case DcKind::kMemory:
      return state.bitmap.get()->surface;
    case DcKind::kWindow:
      return window->bitmap.get()->surface;
    case DcKind::kScreen:
      break;
  }
  // The screen has a size but no pixels: what is drawn on it is lost.
  const SIZE screen = ScreenSize();
  return Surface{nullptr, screen.cx, screen.cy, 0};
}

// Returns the surface with the clip cut to it, rebuilt only when the clip pointer or a surface
// field differs from the last call. Comparing the clip by address is enough because
// SelectClipRegion allocates a new region instead of changing the old one. The reference is to a
// member that a later call may overwrite.
const RasterTarget& DeviceContext::Target() {
  const Surface s = GetSurface();
  const Region* clip = state.clip.get();
  if (m_target_valid && clip == m_target_clip && s.bits == m_target_surface.bits &&
      s.width == m_target_surface.width && s.height == m_target_surface.height &&
      s.stride == m_target_surface.stride)
    return m_target;
  m_target.surface = s;
  if (!s.bits) {
    m_target.clip = Region();
  } else {
    Region bounds = Region::FromRect(0, 0, s.width, s.height);
    // Cutting the clip to the bitmap keeps span painting inside its memory, however far the
    // selected region reaches.
    m_target.clip = clip ? Region::Combine(*clip, bounds, RegionOp::kAnd) : std::move(bounds);
  }
  m_target.rect_clip = m_target.clip.Kind() != COMPLEXREGION;
  m_target_clip = clip;
  // Holding the region keeps its address in use. Otherwise a new clip could be allocated where the
  // old one was, and the comparison above would take it for unchanged.
  m_target_clip_hold = state.clip;
  m_target_surface = s;
  m_target_valid = true;
  return m_target;
}

// Takes off the window origin, scales by viewport over window extent and adds the viewport origin.
// With the metric extents and zero origins, (254, 254) becomes (96, -96). Subtracting in 64 bits
// avoids overflow between far apart coordinates.
POINT DeviceContext::ToDevice(LONG x, LONG y) const {
  const DcState& s = state;
  if (s.map_mode == MM_TEXT)
    return POINT{ClampCoord(i64{x} - s.window_org.x + s.viewport_org.x),
                 ClampCoord(i64{y} - s.window_org.y + s.viewport_org.y)};
  return POINT{ClampCoord(mul_div(i64{x} - s.window_org.x, s.viewport_ext.cx, s.window_ext.cx) +
                          s.viewport_org.x),
               ClampCoord(mul_div(i64{y} - s.window_org.y, s.viewport_ext.cy, s.window_ext.cy) +
                          s.viewport_org.y)};
}

// The inverse of ToDevice, but each direction rounds, so a round trip need not return its start:
// under the metric extents logical 2 goes to device 1, which comes back as 254 / 96, rounded to 3.
POINT DeviceContext::ToLogical(const POINT& d) const {
  const DcState& s = state;
  auto clamp32 = [](i64 v) {
    return static_cast<LONG>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
  };
  if (s.map_mode == MM_TEXT)
    return POINT{clamp32(i64{d.x} - s.viewport_org.x + s.window_org.x),
                 clamp32(i64{d.y} - s.viewport_org.y + s.window_org.y)};
  return POINT{clamp32(mul_div(i64{d.x} - s.viewport_org.x, s.window_ext.cx, s.viewport_ext.cx) +
                       s.window_org.x),
               clamp32(mul_div(i64{d.y} - s.viewport_org.y, s.window_ext.cy, s.viewport_ext.cy) +
                       s.window_org.y)};
}

// Device pixels per logical unit, with the sign of the extents: under the metric extents ScaleX is
// about 0.378 and ScaleY about -0.378.
double DeviceContext::ScaleX() const {
  return state.map_mode == MM_TEXT
             ? 1.0
             : static_cast<double>(state.viewport_ext.cx) / state.window_ext.cx;
}

double DeviceContext::ScaleY() const {
  return state.map_mode == MM_TEXT
             ? 1.0
             : static_cast<double>(state.viewport_ext.cy) / state.window_ext.cy;
}

// A handle is only a key for the map and is not dereferenced before it is found, so a stale one
// gives null.
DeviceContext* FindDC(HDC hdc) {
  if (!hdc) return nullptr;
  auto& dcs = TheWorld().dcs;
  const auto it = dcs.find(hdc);
  return it == dcs.end() ? nullptr : it->second.get();
}

// The handle is the DC's own address, read before ownership moves into the map.
HDC AddDC(std::unique_ptr<DeviceContext> dc) {
  auto* h = reinterpret_cast<HDC>(dc.get());
  TheWorld().dcs.emplace(h, std::move(dc));
  return h;
}

bool RemoveDC(HDC hdc) {
  if (!FindDC(hdc)) return false;
  // Both notices go out while the DC still exists; the erase below destroys it and all its saved
  // states.
  ForgetDCWrapper(hdc);
  ForgetDC(hdc);
  TheWorld().dcs.erase(hdc);
  return true;
}

// The DC keeps its own copy, so the caller may change or delete its region afterwards. Null
// removes the clip, which counts as one rectangle. Since a clip is never altered in place, saved
// states can share it.
int SelectClipRegion(DeviceContext& dc, const Region* r) {
  if (!r) {
    dc.state.clip = nullptr;
    return SIMPLEREGION;
  }
  dc.state.clip = std::make_shared<const Region>(*r);
  return r->Kind();
}

DcSurface SurfaceOfDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return DcSurface{};
  const Surface s = dc->GetSurface();
  // The screen has a size but no pixels; it reports an empty surface here, just as an unknown
  // handle does.
  if (!s.bits) return DcSurface{};
  return DcSurface{s.bits, s.width, s.height, static_cast<int>(s.stride)};
}

}  // namespace quorl::detail

using quorl::detail::AddDC;
using quorl::detail::DcKind;
using quorl::detail::DcState;
using quorl::detail::DeviceContext;
using quorl::detail::Find;
using quorl::detail::FindDC;
using quorl::detail::kColorBits;
using quorl::detail::kMetricViewportExt;
using quorl::detail::kMetricWindowExt;
using quorl::detail::make_isotropic;
using quorl::detail::RegionObject;
using quorl::detail::RemoveDC;
using quorl::detail::SelectClipRegion;
using quorl::detail::state_of;
using quorl::detail::store;

// The given DC is only checked, not copied from: the new one starts with the default state and the
// 1 x 1 default bitmap, so a caller must select a bitmap of its own before drawing.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !FindDC(hdc)) return nullptr;
  return AddDC(std::make_unique<DeviceContext>(DcKind::kMemory, nullptr));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  // Window and screen DCs are refused here.
  if (!dc || dc->kind != DcKind::kMemory) return FALSE;
  return RemoveDC(hdc);
}

// Copies the whole state and returns its level, counted from 1, leaving 0 for failure. The path
// lies outside the state and is not saved.
int SaveDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int n) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || n == 0) return FALSE;
  const long long levels = static_cast<long long>(dc->saved.size());
  // A negative n counts back from the newest level, a positive one names a level. With three
  // saved, -1 gives index 2 and 1 gives index 0. The wide type keeps the sum from overflowing for
  // any n.
  const long long index = n < 0 ? levels + n : static_cast<long long>(n) - 1;
  if (index < 0 || index >= levels) return FALSE;
  dc->state = std::move(dc->saved[index]);
  // The restored level goes too, along with all newer ones: restoring level 1 of three leaves
  // none.
  dc->saved.resize(static_cast<size_t>(index));
  return TRUE;
}

int SetMapMode(HDC hdc, int mode) {
  DcState* s = state_of(hdc);
  if (!s || (mode != MM_TEXT && mode != MM_ISOTROPIC)) return 0;
  const int old = s->map_mode;
  // Setting the current mode again must not reset the extents the caller has chosen.
  if (mode == old) return old;
  s->map_mode = mode;
  if (mode == MM_TEXT) {
    s->window_ext = SIZE{1, 1};
    s->viewport_ext = SIZE{1, 1};
  } else {
    s->window_ext = kMetricWindowExt;
    s->viewport_ext = kMetricViewportExt;
  }
  return old;
}

int GetMapMode(HDC hdc) {
  DcState* s = state_of(hdc);
  return s ? s->map_mode : 0;
}

namespace {

// One body serves both origins through a member pointer. The old value is stored before the new
// one is written, and old may be null.
BOOL set_origin(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT old) {
  DcState* s = state_of(hdc);
  if (!s) return FALSE;
  store(old, s->*field);
  s->*field = POINT{x, y};
  return TRUE;
}

// Extents count in MM_ISOTROPIC only; a zero extent is refused.
BOOL set_extent(HDC hdc, SIZE DcState::*field, int x, int y, LPSIZE old) {
  DcState* s = state_of(hdc);
  if (!s) return FALSE;
  // The old extent is reported even when the new one is then ignored or refused.
  store(old, s->*field);
  if (s->map_mode != MM_ISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  s->*field = SIZE{x, y};
  // This runs after either extent changes and only shrinks the viewport, so the order of calls
  // matters. From the metric extents, window 200 x 100 and then viewport 200 x 100 keeps 200 x
  // 100; the other way round the viewport first becomes 100 x 100 and then 100 x 50.
  make_isotropic(*s);
  return TRUE;
}

// Unlike the old value of the setters, out is required here: null makes the call fail.
template <class T>
BOOL get_value(HDC hdc, T DcState::*field, T* out) {
  DcState* s = state_of(hdc);
  return s && out && store(out, s->*field);
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return set_origin(hdc, &DcState::window_org, x, y, old);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT p) { return get_value(hdc, &DcState::window_org, p); }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return set_origin(hdc, &DcState::viewport_org, x, y, old);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT p) { return get_value(hdc, &DcState::viewport_org, p); }
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
  return set_extent(hdc, &DcState::window_ext, x, y, old);
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE sz) { return get_value(hdc, &DcState::window_ext, sz); }
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
  return set_extent(hdc, &DcState::viewport_ext, x, y, old);
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE sz) { return get_value(hdc, &DcState::viewport_ext, sz); }

// Converts in place; zero points succeed even with a null array.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int n) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || n < 0 || (n > 0 && !pts)) return FALSE;
  for (int i = 0; i < n; ++i) pts[i] = dc->ToDevice(pts[i]);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int n) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || n < 0 || (n > 0 && !pts)) return FALSE;
  for (int i = 0; i < n; ++i) pts[i] = dc->ToLogical(pts[i]);
  return TRUE;
}

namespace {

// The setters of one int field: the old value, or 0 for a bad DC or value.
int set_field(HDC hdc, int DcState::*field, int value, int lo, int hi) {
  DcState* s = state_of(hdc);
  // Both bounds are allowed. The ranges passed below all begin at 1, so a returned 0 can only mean
  // failure.
  if (!s || value < lo || value > hi) return 0;
  const int old = s->*field;
  s->*field = value;
  return old;
}

int get_field(HDC hdc, int DcState::*field) {
  DcState* s = state_of(hdc);
  return s ? s->*field : 0;
}

COLORREF set_color(HDC hdc, COLORREF DcState::*field, COLORREF value) {
  DcState* s = state_of(hdc);
  if (!s) return CLR_INVALID;
  const COLORREF old = s->*field;
  // Dropping the bits that are no colour keeps a stored value from being mistaken for CLR_INVALID.
  s->*field = value & kColorBits;
  return old;
}

COLORREF get_color(HDC hdc, COLORREF DcState::*field) {
  DcState* s = state_of(hdc);
  return s ? s->*field : CLR_INVALID;
}

}  // namespace

// The range matters to PixelOp::FromRop2, which reads rop2 - 1 as a four-bit truth table:
// R2_COPYPEN, 13, gives 12, the pen bit whatever the destination.
int SetROP2(HDC hdc, int rop2) { return set_field(hdc, &DcState::rop2, rop2, R2_BLACK, R2_WHITE); }
int GetROP2(HDC hdc) { return get_field(hdc, &DcState::rop2); }
int SetBkMode(HDC hdc, int mode) {
  return set_field(hdc, &DcState::bk_mode, mode, TRANSPARENT, OPAQUE);
}
int GetBkMode(HDC hdc) { return get_field(hdc, &DcState::bk_mode); }
int SetStretchBltMode(HDC hdc, int mode) {
  return set_field(hdc, &DcState::stretch_mode, mode, BLACKONWHITE, HALFTONE);
}
int GetStretchBltMode(HDC hdc) { return get_field(hdc, &DcState::stretch_mode); }
int SetPolyFillMode(HDC hdc, int mode) {
  return set_field(hdc, &DcState::poly_fill_mode, mode, ALTERNATE, WINDING);
}
int GetPolyFillMode(HDC hdc) { return get_field(hdc, &DcState::poly_fill_mode); }
int SetArcDirection(HDC hdc, int direction) {
  return set_field(hdc, &DcState::arc_direction, direction, AD_COUNTERCLOCKWISE, AD_CLOCKWISE);
}
int GetArcDirection(HDC hdc) { return get_field(hdc, &DcState::arc_direction); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return set_color(hdc, &DcState::bk_color, c); }
COLORREF GetBkColor(HDC hdc) { return get_color(hdc, &DcState::bk_color); }
COLORREF SetTextColor(HDC hdc, COLORREF c) { return set_color(hdc, &DcState::text_color, c); }
COLORREF GetTextColor(HDC hdc) { return get_color(hdc, &DcState::text_color); }

int SelectClipRgn(HDC hdc, HRGN rgn) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return RGN_ERROR;
  // A null region removes the clip, while an unknown handle fails and leaves the clip as it was.
  if (!rgn) return SelectClipRegion(*dc, nullptr);
  auto* r = Find<RegionObject>(rgn, OBJ_REGION);
  return r ? SelectClipRegion(*dc, &r->region) : RGN_ERROR;
}

// Copies the clip as it was selected, not cut to the surface. The result is 1 with a clip, 0
// without one, when rgn stays untouched, and -1 for a bad handle.
int GetClipRgn(HDC hdc, HRGN rgn) {
  DeviceContext* dc = FindDC(hdc);
  auto* r = Find<RegionObject>(rgn, OBJ_REGION);
  if (!dc || !r) return -1;
  if (!dc->state.clip) return 0;
  r->region = *dc->state.clip;
  return 1;
}
