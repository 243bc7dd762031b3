// The objects behind GDI handles, device contexts and their state, shared
// by the files that implement the GDI calls.
#pragma once

#include <quorl/platform/gdi.h>
#include <quorl/platform/raster/raster_p.h>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorl::detail {

class DeviceContext;

class GdiObject {
 public:
  explicit GdiObject(UINT type) : type(type) {}
  virtual ~GdiObject() = default;
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;

  const UINT type;  // OBJ_*
  bool stock = false;
  bool deleted = false;  // DeleteObject came while DC states still held it
  int holds = 0;         // DC states (current and saved) that hold it
};

struct PenObject : GdiObject {
  PenObject(int style_, int width_, COLORREF color_)
      : GdiObject(OBJ_PEN), style(style_), width(width_), color(color_) {}
  int style;
  int width;  // logical units; 0 is one pixel whatever the mapping
  COLORREF color;
};

struct BrushObject : GdiObject {
  BrushObject(UINT style_, COLORREF color_) : GdiObject(OBJ_BRUSH), style(style_), color(color_) {}
  UINT style;
  COLORREF color;
};

struct FontObject : GdiObject {
  explicit FontObject(const LOGFONTA& lf) : GdiObject(OBJ_FONT), font(lf) {}
  LOGFONTA font;
};

// Pixel memory from the C heap (see MakeBitmap).
struct FreePixels {
  void operator()(std::uint32_t* p) const;
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  std::unique_ptr<std::uint32_t[], FreePixels> pixels;
  Surface surface;
  bool dib_section = false;   // the host reaches the pixels (GetObjectA's bmBits)
  bool window_owned = false;  // behind a window: never selected, never deleted by a host
  const DeviceContext* selected_in = nullptr;
};

struct RegionObject : GdiObject {
  explicit RegionObject(Region r) : GdiObject(OBJ_REGION), region(std::move(r)) {}
  Region region;
};

// Registry of live objects. A handle is the object's address, valid while
// the registry lists it and it is not deleted.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object);
GdiObject* FindObject(HGDIOBJ h);
template <class T>
T* Find(HGDIOBJ h, UINT type) {
  GdiObject* o = FindObject(h);
  return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
inline HGDIOBJ HandleOf(const GdiObject* o) { return const_cast<GdiObject*>(o); }
// Frees an object that was deleted while held, once the last hold goes.
void FreeObject(GdiObject* o);
GdiObject* StockObject(int index);
// The 1 x 1 bitmap that a new memory DC holds.
BitmapObject* DefaultBitmap();
// A black 32-bit bitmap; null when too large or out of memory.
std::unique_ptr<BitmapObject> MakeBitmap(int width, int height);

// A counted hold of a DC state on an object.
template <class T>
class Hold {
 public:
  Hold() = default;
  explicit Hold(T* o) : m_object(o) {
    if (m_object) ++m_object->holds;
  }
  Hold(const Hold& o) : Hold(o.m_object) {}
  Hold(Hold&& o) noexcept : m_object(std::exchange(o.m_object, nullptr)) {}
  Hold& operator=(Hold o) noexcept {
    std::swap(m_object, o.m_object);
    return *this;
  }
  ~Hold() {
    if (m_object && --m_object->holds == 0 && m_object->deleted) FreeObject(m_object);
  }
  T* get() const { return m_object; }
  T* operator->() const { return m_object; }

 private:
  T* m_object = nullptr;
};

// A path: figures in device coordinates with Win32 point types.
struct Path {
  enum class State { kNone, kOpen, kClosed };
  State state = State::kNone;
  std::vector<POINT> points;
  std::vector<BYTE> types;
  bool in_figure = false;  // a line or curve now continues the last figure

  void Clear() {
    state = State::kNone;
    points.clear();
    types.clear();
    in_figure = false;
  }
  void MoveTo(POINT p);
  void LineTo(POINT from, POINT p);
  void BezierTo(POINT from, const POINT* pts, int n);
  bool CloseFigure();
  // A closed figure of lines (and Beziers where bezier is set).
  void AddFigure(const POINT* pts, int n, bool bezier);
  // Beziers become the lines that drawing them would draw.
  void Flatten();
  // Every figure, flattened and closed, as polygons.
  PolygonSet Polygons() const;
};

// An off-screen window: its client area's pixels and what was invalidated.
struct WindowData {
  Hold<BitmapObject> bitmap;
  POINT position{0, 0};
  Region invalid;
  bool erase = false;  // some invalidation asked for the background to be erased
};

// What SaveDC saves and RestoreDC restores.
struct DcState {
  Hold<PenObject> pen;
  Hold<BrushObject> brush;
  Hold<FontObject> font;
  Hold<BitmapObject> bitmap;  // memory DCs only
  int map_mode = MM_TEXT;
  POINT window_org{0, 0};
  POINT viewport_org{0, 0};
  SIZE window_ext{1, 1};
  SIZE viewport_ext{1, 1};
  int rop2 = R2_COPYPEN;
  int bk_mode = OPAQUE;
  COLORREF bk_color = RGB(255, 255, 255);
  COLORREF text_color = RGB(0, 0, 0);
  int stretch_mode = BLACKONWHITE;
  int poly_fill_mode = ALTERNATE;
  int arc_direction = AD_COUNTERCLOCKWISE;
  std::shared_ptr<const Region> clip;  // device pixels; null: no clip region
  POINT position{0, 0};                // current position, device coordinates
};

enum class DcKind { kMemory, kWindow, kScreen };

class DeviceContext {
 public:
  DeviceContext(DcKind kind, std::shared_ptr<WindowData> window);

  const DcKind kind;
  const std::shared_ptr<WindowData> window;  // window DCs
  DcState state;
  std::vector<DcState> saved;
  Path path;
  int dash_phase = 0;

  Surface GetSurface() const;
  // The surface and the part of it that the clip region leaves, kept
  // until either changes.
  const RasterTarget& Target();
  bool Recording() const { return path.state == Path::State::kOpen; }

  POINT ToDevice(LONG x, LONG y) const;
  POINT ToDevice(const POINT& p) const { return ToDevice(p.x, p.y); }
  POINT ToLogical(const POINT& d) const;
  // Device pixels per logical unit along x and y (signed).
  double ScaleX() const;
  double ScaleY() const;

 private:
  RasterTarget m_target;
  const Region* m_target_clip = nullptr;
  std::shared_ptr<const Region> m_target_clip_hold;
  Surface m_target_surface;
  bool m_target_valid = false;
};

// Everything that handles name. Members go in reverse order of
// declaration, so DCs let go of windows and objects before those go.
struct World {
  std::unordered_map<const void*, std::unique_ptr<GdiObject>> objects;
  std::unordered_map<const void*, std::shared_ptr<WindowData>> windows;
  std::unordered_map<const void*, std::unique_ptr<DeviceContext>> dcs;
};
World& TheWorld();

// a + b, held within the 32-bit range: the far corner of a box a caller
// gives by corner and size.
inline LONG SaturatingAdd(LONG a, LONG b) {
  const long long s = static_cast<long long>(a) + b;
  return static_cast<LONG>(s < INT32_MIN ? INT32_MIN : s > INT32_MAX ? INT32_MAX : s);
}

DeviceContext* FindDC(HDC hdc);
HDC AddDC(std::unique_ptr<DeviceContext> dc);
bool RemoveDC(HDC hdc);
// The screen size that GetSystemMetrics reports.
SIZE ScreenSize();

// The pixels of polygons by a fill rule; false when they span too many rows
// for a region to hold.
bool RegionOfPolygons(const PolygonSet& polys, FillRule rule, Region* out);
HRGN AddRegion(Region r);
// RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF; false for any other mode.
bool RegionOpOfMode(int mode, RegionOp* op);

// A copy of r (null: none) becomes the DC's clip region; returns its kind.
int SelectClipRegion(DeviceContext& dc, const Region* r);

// The MFC-style wrappers forget the temporary wrappers of handles that go.
void ForgetObjectWrapper(HGDIOBJ h);
void ForgetDCWrapper(HDC hdc);

}  // namespace quorl::detail
