// Off-screen windows, their DCs and update regions, and the screen size.
#include <quorl/platform/raster/dc_p.h>
#include <quorl/platform/window.h>

#include <algorithm>
#include <cstring>

using quorl::detail::AddDC;
using quorl::detail::BitmapObject;
using quorl::detail::DcKind;
using quorl::detail::DeviceContext;
using quorl::detail::Find;
using quorl::detail::FindDC;
using quorl::detail::HandleOf;
using quorl::detail::Hold;
using quorl::detail::MakeBitmap;
using quorl::detail::Region;
using quorl::detail::RegionObject;
using quorl::detail::RegionOp;
using quorl::detail::RemoveDC;
using quorl::detail::Surface;
using quorl::detail::TheWorld;
using quorl::detail::WindowData;

namespace {

// Process-wide state: SetScreenSize replaces it, and both ScreenSize and GetSystemMetrics read it
// at each call, so a change shows at once.
SIZE g_screen{1920, 1080};

// The returned pointer shares ownership, so the window's data outlives the call even if its table
// entry is erased meanwhile. Null and unknown handles both give null.
std::shared_ptr<WindowData> find_window(HWND hWnd) {
  if (!hWnd) return nullptr;
  auto& windows = TheWorld().windows;
  const auto it = windows.find(hWnd);
  return it == windows.end() ? nullptr : it->second;
}

Region client_area(const WindowData& w) {
  const Surface& s = w.bitmap->surface;
  return Region::FromRect(0, 0, s.width, s.height);
}

// Lets a window's bitmap go: it is freed once no DC holds it.
void retire_bitmap(WindowData& w) {
  // The mark has to come first: the next line empties the hold, and w.bitmap then points at
  // nothing.
  w.bitmap->deleted = true;
  w.bitmap = Hold<BitmapObject>();
}

// The result is empty when no bitmap of that size can be made, so callers must test get() before
// using it.
Hold<BitmapObject> new_window_bitmap(int cx, int cy) {
  std::unique_ptr<BitmapObject> b = MakeBitmap(cx, cy);
  if (!b) return Hold<BitmapObject>();
  b->window_owned = true;
  return Hold<BitmapObject>(static_cast<BitmapObject*>(AddObject(std::move(b))));
}

// Adds r, cut to the client area, to what is already pending; a null r means the whole area. In a
// window 100 wide, a rectangle from x = 80 to 120 adds only 80 to 100. The erase flag is only ever
// raised here, so a later call with erase false does not cancel an earlier request.
void invalidate(WindowData& w, const Region* r, BOOL erase) {
  const Region area = client_area(w);
  w.invalid = Region::Combine(w.invalid, r ? Region::Combine(*r, area, RegionOp::kAnd) : area,
                              RegionOp::kOr);
  if (erase) w.erase = true;
}

}  // namespace

namespace quorl::detail {

SIZE ScreenSize() { return g_screen; }

}  // namespace quorl::detail

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return g_screen.cx;
    case SM_CYSCREEN:
      return g_screen.cy;
    default:
      return 0;
  }
}

HDC GetDC(HWND hWnd) {
  if (!hWnd) return AddDC(std::make_unique<DeviceContext>(DcKind::kScreen, nullptr));
  std::shared_ptr<WindowData> w = find_window(hWnd);
  return w ? AddDC(std::make_unique<DeviceContext>(DcKind::kWindow, w)) : nullptr;
}

int ReleaseDC(HWND hWnd, HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || dc->kind == DcKind::kMemory) return 0;
  // A window's handle is the address of its data, so no table lookup is needed and a DC can still
  // be released after DestroyWindow. A screen DC has no window and matches only a null hWnd.
  if (reinterpret_cast<HWND>(dc->window.get()) != hWnd) return 0;
  return RemoveDC(hdc) ? 1 : 0;
}

HWND WindowFromDC(HDC hdc) {
  DeviceContext* dc = FindDC(hdc);
  if (!dc || !dc->window) return nullptr;
  const auto h = reinterpret_cast<HWND>(dc->window.get());
  // The DC may outlive its window, so the handle counts only while the table still has it.
  return find_window(h) ? h : nullptr;
}

BOOL GetClientRect(HWND hWnd, LPRECT rc) {
  std::shared_ptr<WindowData> w = find_window(hWnd);
  if (!w || !rc) return FALSE;
  *rc = RECT{0, 0, w->bitmap->surface.width, w->bitmap->surface.height};
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return find_window(hWnd) != nullptr; }

BOOL InvalidateRgn(HWND hWnd, HRGN rgn, BOOL erase) {
  const Region* r = nullptr;
  if (rgn) {
    // Resolved before any window is touched, so a bad region handle changes nothing.
    auto* o = Find<RegionObject>(rgn, OBJ_REGION);
    if (!o) return FALSE;
    r = &o->region;
  }
  if (!hWnd) {
    for (auto& entry : TheWorld().windows) invalidate(*entry.second, r, erase);
    return TRUE;
  }
  std::shared_ptr<WindowData> w = find_window(hWnd);
  if (!w) return FALSE;
  invalidate(*w, r, erase);
  return TRUE;
}

BOOL ValidateRgn(HWND hWnd, HRGN rgn) {
  std::shared_ptr<WindowData> w = find_window(hWnd);
  if (!w) return FALSE;
  if (!rgn) {
    w->invalid = Region();
    w->erase = false;
    return TRUE;
  }
  auto* o = Find<RegionObject>(rgn, OBJ_REGION);
  if (!o) return FALSE;
  w->invalid = Region::Combine(w->invalid, o->region, RegionOp::kDiff);
  // A pending erase lasts until nothing is left to update: validating the left half of a fully
  // invalid window keeps it.
  if (w->invalid.IsEmpty()) w->erase = false;
  return TRUE;
}

int GetUpdateRgn(HWND hWnd, HRGN rgn, BOOL) {
  std::shared_ptr<WindowData> w = find_window(hWnd);
  auto* o = Find<RegionObject>(rgn, OBJ_REGION);
  if (!w || !o) return RGN_ERROR;
  // Copies the update region out and leaves it pending; only ValidateRgn shrinks it without a
  // resize.
  o->region = w->invalid;
  return o->region.Kind();
}

BOOL MoveWindow(HWND hWnd, int x, int y, int w, int h, BOOL) {
  std::shared_ptr<WindowData> win = find_window(hWnd);
  if (!win) return FALSE;
  const Surface old = win->bitmap->surface;
  if (w != old.width || h != old.height) {
    Hold<BitmapObject> bitmap = new_window_bitmap(w, h);
    // Leaves the old bitmap, the update region and the position as they were.
    if (!bitmap.get()) return FALSE;
    const Surface& s = bitmap->surface;
    // The overlap of both sizes, at 4 bytes a pixel: going from 200x100 to 150x120 copies 100 rows
    // of 600 bytes.
    const int rows = std::min(old.height, s.height), bytes = std::min(old.width, s.width) * 4;
    for (int row = 0; row < rows; ++row)
      std::memcpy(s.Row(row), old.Row(row), static_cast<size_t>(bytes));
    // Must follow the copy, since this may free the pixels that old refers to.
    retire_bitmap(*win);
    win->bitmap = std::move(bitmap);
    // Needs the new bitmap in place, because client_area takes its size from there. Parts cut off
    // by shrinking leave the update region.
    win->invalid = Region::Combine(win->invalid, client_area(*win), RegionOp::kAnd);
  }
  win->position = POINT{x, y};
  return TRUE;
}

BOOL DestroyWindow(HWND hWnd) {
  std::shared_ptr<WindowData> w = find_window(hWnd);
  if (!w) return FALSE;
  TheWorld().windows.erase(hWnd);
  // The bitmap stops being a handle; DCs still open on the window hold
  // the window's data, and with it the pixels, until they are released.
  w->bitmap->deleted = true;
  return TRUE;
}

namespace quorl {

HWND CreateOffscreenWindow(int cx, int cy) {
  Hold<BitmapObject> bitmap = new_window_bitmap(cx, cy);
  if (!bitmap.get()) return nullptr;
  auto w = std::make_shared<WindowData>();
  w->bitmap = std::move(bitmap);
  // Taken before w is moved into the table. The address serves as the handle and stays the same
  // when MoveWindow swaps the bitmap.
  const auto h = reinterpret_cast<HWND>(w.get());
  TheWorld().windows.emplace(h, std::move(w));
  return h;
}

// A resize through MoveWindow replaces the bitmap, so a handle fetched earlier no longer names the
// window's current one.
HBITMAP GetWindowBitmap(HWND hWnd) {
  std::shared_ptr<WindowData> w = find_window(hWnd);
  return w ? static_cast<HBITMAP>(HandleOf(w->bitmap.get())) : nullptr;
}

BOOL UpdateNeedsErase(HWND hWnd) {
  std::shared_ptr<WindowData> w = find_window(hWnd);
  return w && w->erase;
}

BOOL SetScreenSize(int cx, int cy) {
  // A refused size leaves the previous one in force.
  if (cx < 1 || cy < 1) return FALSE;
  g_screen = SIZE{cx, cy};
  return TRUE;
}

}  // namespace quorl
