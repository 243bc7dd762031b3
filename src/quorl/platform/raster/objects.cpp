// GDI objects: the handle registry, stock objects, pens, brushes, fonts and
// bitmaps, and selecting and deleting them.
#include <quorl/platform/raster/dc_p.h>
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace quorl::detail {

namespace {

// Bitmaps stay below 2^28 pixels (1 GiB) and 65535 pixels a side.
constexpr int kMaxBitmapSide = 65535;
constexpr long long kMaxBitmapPixels = 1LL << 28;

// The table is indexed by the stock number itself, so numbers that make_stock does not know simply
// keep a null slot.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

std::unique_ptr<GdiObject> make_stock(int index) {
  auto brush = [](UINT style, COLORREF c) { return std::make_unique<BrushObject>(style, c); };
  auto pen = [](int style, COLORREF c) { return std::make_unique<PenObject>(style, 0, c); };
  auto font = [](LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    return std::make_unique<FontObject>(lf);
  };
  switch (index) {
    case WHITE_BRUSH:
      return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
      return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
      return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
      return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
      return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
      return brush(BS_NULL, 0);
    case WHITE_PEN:
      return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN:
      return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN:
      return pen(PS_NULL, 0);
    case SYSTEM_FONT:
      return font(16);
    case DEFAULT_GUI_FONT:
      // In a LOGFONT a negative height is that of the characters, while a positive one, as for
      // SYSTEM_FONT, is that of the whole cell.
      return font(-11);
    default:
      return nullptr;
  }
}

// The mark makes DeleteObject leave the object alone and lets SelectObject put a stock bitmap into
// several DCs at once.
GdiObject* add_stock(std::unique_ptr<GdiObject> o) {
  o->stock = true;
  return static_cast<GdiObject*>(AddObject(std::move(o)));
}

// Large bitmaps sit on 2 MiB boundaries and ask for huge pages: a fill
// of a screen-sized bitmap then walks a few TLB entries instead of
// thousands, about a fifth faster.
constexpr size_t kHugePage = size_t{2} << 20;

// Returns zeroed pixels from either allocator, to be released with free, or null. MakeBitmap's
// limits keep the byte count at 1 GiB or less, so the sums here cannot overflow.
std::uint32_t* allocate_pixels(size_t count) {
  const size_t bytes = count * sizeof(std::uint32_t);
  if (bytes < kHugePage)
    return static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t)));
  // aligned_alloc wants a size that is a multiple of the alignment: 1920 x 1080 pixels take
  // 8294400 bytes, rounded up to four huge pages, 8388608.
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) return nullptr;
  // The advice must come before the memset, whose first touch brings the pages in. It is only a
  // hint, so its result is not checked.
  madvise(p, rounded, MADV_HUGEPAGE);
  std::memset(p, 0, bytes);
  return static_cast<std::uint32_t*>(p);
}

bool valid_pen_style(int style) {
  return style == PS_SOLID || style == PS_DASH || style == PS_DOT || style == PS_NULL;
}

}  // namespace

// free suits both ways in which allocate_pixels gets its memory.
void FreePixels::operator()(std::uint32_t* p) const { std::free(p); }

World& TheWorld() {
  static World world;
  return world;
}

// The object's address becomes its handle, and the registry becomes its owner. The address is read
// first because the move empties the pointer.
HGDIOBJ AddObject(std::unique_ptr<GdiObject> object) {
  GdiObject* o = object.get();
  TheWorld().objects.emplace(o, std::move(object));
  return o;
}

// An object deleted while still in use stays in the registry but is not found here, so its handle
// is dead to callers at once.
GdiObject* FindObject(HGDIOBJ h) {
  if (!h) return nullptr;
  auto& objects = TheWorld().objects;
  const auto it = objects.find(h);
  return it == objects.end() || it->second->deleted ? nullptr : it->second.get();
}

void FreeObject(GdiObject* o) { TheWorld().objects.erase(o); }

// Each object is made on first request and kept, so an index always gives the same handle. An
// unknown index gives null.
GdiObject* StockObject(int index) {
  static GdiObject* table[kStockCount] = {};
  if (index < 0 || index >= kStockCount) return nullptr;
  if (!table[index]) {
    std::unique_ptr<GdiObject> o = make_stock(index);
    if (o) table[index] = add_stock(std::move(o));
  }
  return table[index];
}

// One 1 x 1 bitmap serves every new memory DC; being stock, it is exempt from the rule of one DC
// at a time.
BitmapObject* DefaultBitmap() {
  static BitmapObject* bitmap = static_cast<BitmapObject*>(add_stock(MakeBitmap(1, 1)));
  return bitmap;
}

// The bitmap is not registered yet: the caller may still adjust it and must pass it to AddObject
// to get a handle. Null means a bad size or no memory. The surface starts top-down, its stride
// width * 4 bytes.
std::unique_ptr<BitmapObject> MakeBitmap(int width, int height) {
  // The product is taken in 64 bits, since 65535 * 65535 does not fit an int.
  if (width < 1 || height < 1 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
      static_cast<long long>(width) * height > kMaxBitmapPixels)
    return nullptr;
  auto b = std::make_unique<BitmapObject>();
  b->pixels.reset(allocate_pixels(static_cast<size_t>(width) * height));
  if (!b->pixels) return nullptr;
  b->surface = Surface{reinterpret_cast<BYTE*>(b->pixels.get()), width, height,
                       static_cast<std::ptrdiff_t>(width) * 4};
  return b;
}

}  // namespace quorl::detail

using quorl::detail::AddObject;
using quorl::detail::BitmapObject;
using quorl::detail::BrushObject;
using quorl::detail::DcKind;
using quorl::detail::DcState;
using quorl::detail::DeviceContext;
using quorl::detail::FindDC;
using quorl::detail::FindObject;
using quorl::detail::FontObject;
using quorl::detail::ForgetObjectWrapper;
using quorl::detail::FreeObject;
using quorl::detail::GdiObject;
using quorl::detail::HandleOf;
using quorl::detail::Hold;
using quorl::detail::kColorBits;
using quorl::detail::MakeBitmap;
using quorl::detail::PenObject;
using quorl::detail::RegionObject;
using quorl::detail::StockObject;
using quorl::detail::valid_pen_style;

HGDIOBJ GetStockObject(int i) { return StockObject(i); }

HPEN CreatePen(int style, int width, COLORREF color) {
  if (!valid_pen_style(style) || width < 0) return nullptr;
  return static_cast<HPEN>(
      AddObject(std::make_unique<PenObject>(style, width, color & kColorBits)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return static_cast<HBRUSH>(
      AddObject(std::make_unique<BrushObject>(BS_SOLID, color & kColorBits)));
}

HFONT CreateFontIndirectA(const LOGFONTA* lplf) {
  if (!lplf) return nullptr;
  return static_cast<HFONT>(AddObject(std::make_unique<FontObject>(*lplf)));
}

// The DC only has to be live; every bitmap has the same 32-bit format.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  if (!FindDC(hdc)) return nullptr;
  std::unique_ptr<BitmapObject> b = MakeBitmap(cx, cy);
  return b ? static_cast<HBITMAP>(AddObject(std::move(b))) : nullptr;
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         HANDLE hSection, DWORD offset) {
  // Cleared first, so that every failure below leaves the caller a null pointer.
  if (ppvBits) *ppvBits = nullptr;
  if ((hdc && !FindDC(hdc)) || !pbmi || usage != DIB_RGB_COLORS || hSection || offset)
    return nullptr;
  const BITMAPINFOHEADER& h = pbmi->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 ||
      h.biCompression != BI_RGB || h.biHeight == 0 || h.biHeight == INT32_MIN)
    return nullptr;
  // INT32_MIN was refused above because its negation does not fit an int. A width below 1 is left
  // for MakeBitmap to refuse.
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  std::unique_ptr<BitmapObject> b = MakeBitmap(h.biWidth, height);
  if (!b) return nullptr;
  b->dib_section = true;
  if (h.biHeight > 0) {
    // Bottom-up: the memory's first row is the picture's last.
    b->surface.bits += (height - 1) * b->surface.stride;
    // The stride is negated only after it has served to find the last row. For 2 x 3 pixels it is
    // 8: bits moves on by 16 bytes, and with -8 the picture's rows lie at 16, 8 and 0.
    b->surface.stride = -b->surface.stride;
  }
  // The caller gets the start of the memory, not surface.bits, which for a bottom-up bitmap points
  // at the last row stored. The bitmap still owns it.
  if (ppvBits) *ppvBits = b->pixels.get();
  return static_cast<HBITMAP>(AddObject(std::move(b)));
}

// Swaps the object into the slot of its type and returns the handle that was there. Each case
// reads the old handle before the assignment gives up the DC's hold on it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DeviceContext* dc = FindDC(hdc);
  GdiObject* o = FindObject(h);
  if (!dc || !o) return nullptr;
  DcState& s = dc->state;
  HGDIOBJ old = nullptr;
  switch (o->type) {
    case OBJ_PEN:
      old = HandleOf(s.pen.get());
      s.pen = Hold<PenObject>(static_cast<PenObject*>(o));
      return old;
    case OBJ_BRUSH:
      old = HandleOf(s.brush.get());
      s.brush = Hold<BrushObject>(static_cast<BrushObject*>(o));
      return old;
    case OBJ_FONT:
      old = HandleOf(s.font.get());
      s.font = Hold<FontObject>(static_cast<FontObject*>(o));
      return old;
    case OBJ_BITMAP: {
      auto* b = static_cast<BitmapObject*>(o);
      // A bitmap lives in one memory DC at a time.
      if (dc->kind != DcKind::kMemory || b->window_owned ||
          (!b->stock && b->holds > 0 && b->selected_in != dc))
        return nullptr;
      old = HandleOf(s.bitmap.get());
      // The test above looks at selected_in only while holds is above 0, so a value left from an
      // earlier DC does no harm.
      b->selected_in = dc;
      s.bitmap = Hold<BitmapObject>(b);
      return old;
    }
    case OBJ_REGION: {
      // A region is copied into the DC and not held, so there is no old handle to return; the
      // caller gets the kind of region instead.
      const int kind = SelectClipRegion(*dc, &static_cast<RegionObject*>(o)->region);
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(kind));
    }
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ h) {
  GdiObject* o = FindObject(h);
  if (!o) return FALSE;
  // Deleting a stock object succeeds and does nothing.
  if (o->stock) return TRUE;
  if (o->type == OBJ_BITMAP && static_cast<BitmapObject*>(o)->window_owned) return FALSE;
  ForgetObjectWrapper(h);
  // A held object is only marked, because a DC still points at it; FindObject hides it from now
  // on. One that nothing holds is destroyed at once.
  if (o->holds > 0) {
    o->deleted = true;
    return TRUE;
  }
  FreeObject(o);
  return TRUE;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return HandleOf(dc->state.pen.get());
    case OBJ_BRUSH:
      return HandleOf(dc->state.brush.get());
    case OBJ_FONT:
      return HandleOf(dc->state.font.get());
    case OBJ_BITMAP:
      // The same choice as in GetSurface: a window DC's bitmap belongs to the window, not to the
      // DC state.
      if (dc->window) return HandleOf(dc->window->bitmap.get());
      return HandleOf(dc->state.bitmap.get());
    default:
      return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ h) {
  // DCs live in a registry of their own, so it is asked before that of the objects.
  if (DeviceContext* dc = FindDC(static_cast<HDC>(h)))
    return dc->kind == DcKind::kMemory ? OBJ_MEMDC : OBJ_DC;
  GdiObject* o = FindObject(h);
  return o ? o->type : 0;
}

int GetObjectA(HGDIOBJ h, int c, LPVOID pv) {
  GdiObject* o = FindObject(h);
  if (!o) return 0;
  if (o->type == OBJ_BITMAP) {
    // A null buffer asks for the size needed. A buffer that is too small gets nothing, and a
    // larger one is filled only up to the structure's size.
    if (!pv) return sizeof(BITMAP);
    if (c < static_cast<int>(sizeof(BITMAP))) return 0;
    const auto* b = static_cast<BitmapObject*>(o);
    BITMAP bm{};
    bm.bmWidth = b->surface.width;
    bm.bmHeight = b->surface.height;
    // Computed from the width, as the surface's stride is negative for a bottom-up bitmap.
    bm.bmWidthBytes = b->surface.width * 4;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 32;
    // Only DIB sections and window bitmaps show their memory, from its lowest address; others
    // report null.
    bm.bmBits = b->dib_section || b->window_owned ? b->pixels.get() : nullptr;
    std::memcpy(pv, &bm, sizeof bm);
    return sizeof bm;
  }
  if (o->type == OBJ_FONT) {
    if (!pv) return sizeof(LOGFONTA);
    if (c < static_cast<int>(sizeof(LOGFONTA))) return 0;
    std::memcpy(pv, &static_cast<FontObject*>(o)->font, sizeof(LOGFONTA));
    return sizeof(LOGFONTA);
  }
  return 0;
}
