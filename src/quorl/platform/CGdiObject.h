// The class library's GDI object wrappers: CGdiObject and its pens,
// brushes, fonts, bitmaps and regions. A wrapper owns the handle it
// created or attached and deletes it when destroyed. FromHandle gives the
// wrapper attached to a handle, or a temporary one that the library keeps
// until the handle is deleted (never delete it). Create* calls fail on a
// wrapper that already holds a handle.
#pragma once

#include <quorl/export.h>
#include <quorl/platform/gdi.h>

// Wraps GDI handles so that each kind of object gets typed creation calls and a typed conversion
// to its raw handle. The handle sits in one base-class field, and the derived classes add no data
// of their own. The creation calls defined inline test that field before asking GDI for a new
// object, then pass the result to Attach. The typed FromHandle calls share the base lookup and
// only cast its result.
class CDC;

class QUORL_API CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  // Copying is ruled out because two wrappers owning one handle would both delete it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  static CGdiObject* FromHandle(HGDIOBJ h);
  BOOL Attach(HGDIOBJ h);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int index);
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }
  // count is the size of buffer in bytes. The A variant fills byte-string structures, so a font is
  // read back as the LOGFONTA that CreateFontIndirect takes.
  int GetObject(int count, LPVOID buffer) const { return GetObjectA(m_hObject, count, buffer); }
  UINT GetObjectType() const { return ::GetObjectType(m_hObject); }

  // Null means the wrapper is empty, which is the state the Create calls require.
  HGDIOBJ m_hObject = nullptr;
};

class QUORL_API CPen : public CGdiObject {
 public:
  CPen() = default;
  // A constructor cannot return the BOOL of CreatePen, so callers that care must check the handle
  // afterwards.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  // The cast is unchecked: h must really be a pen. The same holds for the other typed FromHandle
  // calls.
  static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
  BOOL CreatePen(int style, int width, COLORREF color) {
    // The test comes first so that a wrapper already in use makes no second GDI object, which
    // nothing would own.
    return !m_hObject && Attach(::CreatePen(style, width, color));
  }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class QUORL_API CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
  BOOL CreateSolidBrush(COLORREF color) { return !m_hObject && Attach(::CreateSolidBrush(color)); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class QUORL_API CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
  BOOL CreateFontIndirect(const LOGFONTA* lf) {
    return !m_hObject && Attach(::CreateFontIndirectA(lf));
  }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class QUORL_API CBitmap : public CGdiObject {
 public:
  static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
  BOOL CreateCompatibleBitmap(CDC* dc, int cx, int cy);
  int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class QUORL_API CRgn : public CGdiObject {
 public:
  static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
  BOOL CreateRectRgn(int l, int t, int r, int b) {
    return !m_hObject && Attach(::CreateRectRgn(l, t, r, b));
  }
  BOOL CreateRectRgnIndirect(const RECT* rc) {
    return !m_hObject && Attach(::CreateRectRgnIndirect(rc));
  }
  BOOL CreatePolygonRgn(const POINT* pts, int n, int mode) {
    return !m_hObject && Attach(::CreatePolygonRgn(pts, n, mode));
  }
  // Stores the result in the region this wrapper already holds, so one must have been created
  // first, even an empty one. A null b suits RGN_COPY, which reads only a. Returns the kind of
  // region that results, or ERROR, not a BOOL.
  int CombineRgn(CRgn* a, CRgn* b, int mode) {
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr,
                        b ? static_cast<HRGN>(*b) : nullptr, mode);
  }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
  int GetRgnBox(LPRECT rc) const { return ::GetRgnBox(*this, rc); }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
