// The class library's GDI wrappers: CGdiObject and its kinds, CDC and
// CWindowDC, with the maps from handles to their wrappers.
#include <quorl/platform/CDC.h>
#include <quorl/platform/raster/dc_p.h>
#include <quorl/platform/window.h>

#include <memory>
#include <unordered_map>

namespace {

// Handles with a wrapper that owns them (permanent) and handles that
// FromHandle met without one (temporary wrappers, owned here, which own
// nothing: they are emptied before they go).
struct WrapperMaps {
  // Wrappers listed here belong to the caller; the map only points at them, and Detach or
  // ForgetObjectWrapper takes them out.
  std::unordered_map<HGDIOBJ, CGdiObject*> objects;
  std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> temporary_objects;
  std::unordered_map<HDC, CDC*> dcs;
  std::unordered_map<HDC, std::unique_ptr<CDC>> temporary_dcs;

  // The maps' members are destroyed after this body, and a wrapper that still held its handle
  // would then delete an object it does not own.
  ~WrapperMaps() {
    for (auto& e : temporary_objects) e.second->m_hObject = nullptr;
    for (auto& e : temporary_dcs) e.second->m_hDC = e.second->m_hAttribDC = nullptr;
  }
};

// Built on the first call, so wrappers created during static initialisation find the maps ready.
WrapperMaps& maps() {
  static WrapperMaps m;
  return m;
}

// Picks the wrapper class that matches the handle's real type, so that FromHandle's result can be
// used as a CPen, CBrush and so on. Other types give null, and FromHandle then records nothing.
std::unique_ptr<CGdiObject> wrapper_for(DWORD type) {
  switch (type) {
    case OBJ_PEN:
      return std::make_unique<CPen>();
    case OBJ_BRUSH:
      return std::make_unique<CBrush>();
    case OBJ_FONT:
      return std::make_unique<CFont>();
    case OBJ_BITMAP:
      return std::make_unique<CBitmap>();
    case OBJ_REGION:
      return std::make_unique<CRgn>();
    default:
      return nullptr;
  }
}

}  // namespace

namespace quorl::detail {

void ForgetObjectWrapper(HGDIOBJ h) {
  WrapperMaps& m = maps();
  if (auto it = m.temporary_objects.find(h); it != m.temporary_objects.end()) {
    // Erasing runs the wrapper's destructor, which would delete h again if the handle were still
    // set. Pointers that FromHandle gave out for this temporary wrapper are dead afterwards.
    it->second->m_hObject = nullptr;
    m.temporary_objects.erase(it);
  }
  // A wrapper whose handle was deleted behind its back lets go of it, so
  // that it never deletes another object that later gets the same handle.
  if (auto it = m.objects.find(h); it != m.objects.end()) {
    it->second->m_hObject = nullptr;
    m.objects.erase(it);
  }
}

// Works as ForgetObjectWrapper does, with both handles of the CDC cleared: a temporary wrapper is
// destroyed, while a permanent one belongs to its owner and is only emptied.
void ForgetDCWrapper(HDC hdc) {
  WrapperMaps& m = maps();
  if (auto it = m.temporary_dcs.find(hdc); it != m.temporary_dcs.end()) {
    it->second->m_hDC = it->second->m_hAttribDC = nullptr;
    m.temporary_dcs.erase(it);
  }
  if (auto it = m.dcs.find(hdc); it != m.dcs.end()) {
    it->second->m_hDC = it->second->m_hAttribDC = nullptr;
    m.dcs.erase(it);
  }
}

}  // namespace quorl::detail

// A wrapper that still holds a handle deletes the object with itself; call Detach first to keep
// the object alive.
CGdiObject::~CGdiObject() { DeleteObject(); }

// Looks for a permanent wrapper first, then a temporary one, and only then makes a new temporary
// one. Repeated calls for a handle therefore return the same wrapper until the handle is forgotten
// or its permanent wrapper changes.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
  if (!h) return nullptr;
  WrapperMaps& m = maps();
  if (auto it = m.objects.find(h); it != m.objects.end()) return it->second;
  if (auto it = m.temporary_objects.find(h); it != m.temporary_objects.end())
    return it->second.get();
  std::unique_ptr<CGdiObject> w = wrapper_for(::GetObjectType(h));
  if (!w) return nullptr;
  w->m_hObject = h;
  // Taken before the move, which leaves w empty.
  CGdiObject* raw = w.get();
  m.temporary_objects.emplace(h, std::move(w));
  return raw;
}

BOOL CGdiObject::Attach(HGDIOBJ h) {
  WrapperMaps& m = maps();
  // One handle has at most one permanent wrapper, and a wrapper holds one handle at a time;
  // otherwise two destructors would delete the same object.
  if (!h || m_hObject || m.objects.count(h)) return FALSE;
  m_hObject = h;
  m.objects.emplace(h, this);
  return TRUE;
}

// Gives the handle up without deleting it; from here the caller must see to the object.
HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    WrapperMaps& m = maps();
    // A temporary wrapper is not in this map, and the entry for h may belong to another wrapper,
    // so only an entry that points here is removed.
    if (auto it = m.objects.find(h); it != m.objects.end() && it->second == this)
      m.objects.erase(it);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach runs before the global function, so the wrapper is already empty and unlisted while the
  // object is deleted. It stays empty even if the deletion fails.
  return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
  return !m_hObject && Attach(GetStockObject(index));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int cx, int cy) {
  // Testing m_hObject first means no bitmap is created that Attach would then refuse and nobody
  // would own. A null dc is passed on as a null handle.
  return !m_hObject && Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, cx, cy));
}

CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) {
  // Unlike the object version, which asks for the handle's type, this one makes wrappers only for
  // handles that FindDC knows.
  if (!quorl::detail::FindDC(hdc)) return nullptr;
  WrapperMaps& m = maps();
  if (auto it = m.dcs.find(hdc); it != m.dcs.end()) return it->second;
  if (auto it = m.temporary_dcs.find(hdc); it != m.temporary_dcs.end()) return it->second.get();
  auto w = std::make_unique<CDC>();
  w->m_hDC = w->m_hAttribDC = hdc;
  CDC* raw = w.get();
  m.temporary_dcs.emplace(hdc, std::move(w));
  return raw;
}

BOOL CDC::Attach(HDC hdc) {
  WrapperMaps& m = maps();
  if (!hdc || m_hDC || m.dcs.count(hdc)) return FALSE;
  // The output and attribute handles are set and cleared together, so both name the same device
  // context.
  m_hDC = m_hAttribDC = hdc;
  m.dcs.emplace(hdc, this);
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) {
    WrapperMaps& m = maps();
    if (auto it = m.dcs.find(h); it != m.dcs.end() && it->second == this) m.dcs.erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  // The test comes first so that an occupied wrapper does not create a device context and lose it.
  return !m_hDC && Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  return ::DeleteDC(Detach());
}

CPoint CDC::SetWindowOrg(int x, int y) {
  // Starts at zero so that the result is defined even if the call writes nothing; the other
  // origin, extent and position methods do the same.
  POINT old{0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetWindowOrg() const {
  POINT p{0, 0};
  ::GetWindowOrgEx(m_hDC, &p);
  return CPoint(p);
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hDC, &p);
  return CPoint(p);
}

CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE old{0, 0};
  ::SetWindowExtEx(m_hDC, cx, cy, &old);
  return CSize(old);
}

CSize CDC::GetWindowExt() const {
  SIZE s{0, 0};
  ::GetWindowExtEx(m_hDC, &s);
  return CSize(s);
}

CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE old{0, 0};
  ::SetViewportExtEx(m_hDC, cx, cy, &old);
  return CSize(old);
}

CSize CDC::GetViewportExt() const {
  SIZE s{0, 0};
  ::GetViewportExtEx(m_hDC, &s);
  return CSize(s);
}

// Returns the wrapper of the pen that was selected before, so that the caller can select it again
// when done. That wrapper may be a temporary one, which goes when its handle is deleted. With a
// null pen nothing is selected. The brush, font and bitmap overloads work the same way.
CPen* CDC::SelectObject(CPen* pen) {
  HGDIOBJ old = pen ? ::SelectObject(m_hDC, pen->m_hObject) : nullptr;
  return CPen::FromHandle(static_cast<HPEN>(old));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  HGDIOBJ old = brush ? ::SelectObject(m_hDC, brush->m_hObject) : nullptr;
  return CBrush::FromHandle(static_cast<HBRUSH>(old));
}

CFont* CDC::SelectObject(CFont* font) {
  HGDIOBJ old = font ? ::SelectObject(m_hDC, font->m_hObject) : nullptr;
  return CFont::FromHandle(static_cast<HFONT>(old));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  HGDIOBJ old = bitmap ? ::SelectObject(m_hDC, bitmap->m_hObject) : nullptr;
  return CBitmap::FromHandle(static_cast<HBITMAP>(old));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return object ? CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject)) : nullptr;
}

// A region becomes the clip region, so the result is SelectClipRgn's int and not a previous
// object.
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ stock = GetStockObject(index);
  return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

// Goes through the handle map, so a pen selected by its own wrapper comes back as that same
// wrapper.
CPen* CDC::GetCurrentPen() const {
  return CPen::FromHandle(static_cast<HPEN>(GetCurrentObject(m_hDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(GetCurrentObject(m_hDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return CPoint(p);
}

// The window is kept because ReleaseDC needs it together with the handle.
CWindowDC::CWindowDC(HWND hWnd) : m_hWnd(hWnd) { Attach(::GetDC(hWnd)); }

CWindowDC::~CWindowDC() {
  // Detach empties the wrapper before the base destructor runs; otherwise ~CDC would also call
  // DeleteDC on a handle that has to be released to its window.
  if (m_hDC) ::ReleaseDC(m_hWnd, Detach());
}
