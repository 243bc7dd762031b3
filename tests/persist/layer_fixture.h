// A layer with something of every kind the streams carry, and the clean-up
// that deletes a layer together with the surfaces its regions wear.
#pragma once

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LButton.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/surface/LSurface.h>

#include "record_bytes.h"

#include <fill/fill_fixtures.h>
#include <surface/surface_fixture.h>

#include <cstring>
#include <ostream>
#include <set>
#include <vector>

namespace rectest {

enum class Form { kPlain, kExtended };
inline const char* Name(Form form) { return form == Form::kPlain ? "plain" : "extended"; }

inline int Save(LLayer& layer, Form form, HANDLE h, Stamps s = kStamps) {
  return form == Form::kPlain ? layer.SaveToFile(h, s.w1, s.w2) : layer.SaveToFileEx(h, s.w1, s.w2);
}
inline int Load(LLayer& layer, Form form, HANDLE h) {
  return form == Form::kPlain ? layer.LoadFromFile(h) : layer.LoadFromFileEx(h);
}
inline std::vector<BYTE> SavedLayer(LLayer& layer, Form form, Stamps s = kStamps) {
  return Saved([&](HANDLE h) { return Save(layer, form, h, s); });
}

// The registries' sizes, to show that a load leaves nothing behind.
struct Registries {
  int textures = LLayer::DBTexture.GetSize();
  int surfaces = LLayer::DBSurface.GetSize();
  bool operator==(const Registries& o) const {
    return textures == o.textures && surfaces == o.surfaces;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Registries& r) {
  return os << r.textures << " textures, " << r.surfaces << " surfaces";
}

// What a host does when it is done with a layer: frees its two memory
// blocks and deletes the surfaces that its regions wear, then the layer
// (whose regions let go of their textures themselves).
inline void DeleteLayer(LLayer* layer) {
  GlobalFree(layer->m_hData1);
  GlobalFree(layer->m_hData2);
  std::set<LSurface*> surfaces;
  for (int i = 0; i < layer->m_aRgns.GetSize(); ++i)
    if (LSurface* s = layer->m_aRgns[i]->m_pSurface) surfaces.insert(s);
  for (LSurface* s : surfaces) delete s;
  delete layer;
}

inline LCurve* Join(LLayer& layer, LPoint* a, LPoint* b, int style, LSize start = LSize(),
                    LSize end = LSize()) {
  auto* c = new LCurve(&layer, style);
  c->SetStartPoint(a);
  c->SetEndPoint(b);
  c->m_szStartOffset = start;
  c->m_szEndOffset = end;
  return c;
}

inline LRgn* Closed(LRgn* r, const std::vector<LCurve*>& border) {
  for (LCurve* c : border) r->AddBorderLine(c);
  return r;
}

// A small RGBA image as the dye's stored OpenGL image.
inline void SetImage(LDye& d, int width, int height) {
  d.m_szTexture = CSize(width, height);
  d.m_hTexture = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(width) * 4 * height);
  auto* bytes = static_cast<BYTE*>(GlobalLock(d.m_hTexture));
  for (int i = 0; i < width * 4 * height; ++i) bytes[i] = static_cast<BYTE>(3 * i + 1);
  GlobalUnlock(d.m_hTexture);
}

// A layer of kind 0 (with its two memory blocks) holding:
// - a quadrilateral region of a straight curve, an arc and two Bezier
//   curves joined smoothly, wearing a texture of a pattern dye and a plain
//   dye and a surface;
// - a triangle sharing that texture and that surface;
// - a button wearing a texture and a surface of its own;
// - a texture piece of 4 by 4 in steps of 2;
// - two text blocks.
// Every texture and surface is made in the order in which the regions
// first wear it, as a loaded layer makes them.
struct SampleLayer {
  SampleLayer() : layer(new LLayer()) {
    LLayer& l = *layer;
    l.m_nKind = 0;
    l.m_strName = "front panel";
    l.m_bActive = 0;
    l.m_nAttr1 = 17;
    l.m_nAttr2 = -3;
    l.m_ptOffset = CPoint(12, -34);
    l.m_hData1 = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 5);
    std::memcpy(GlobalLock(l.m_hData1), "\x01\x02\x03\x04\x05", 5);
    GlobalUnlock(l.m_hData1);
    l.m_hData2 = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);

    LPoint* p[7];
    const double xy[7][2] = {{0, 0}, {100, 0}, {100, 80}, {0, 80}, {200, 0}, {260, 0}, {230, 50}};
    for (int i = 0; i < 7; ++i) {
      p[i] = new LPoint(&l, xy[i][0], xy[i][1], 0.5 * i);
      p[i]->m_dwType = 0x100 + i;
      p[i]->m_dExtra = i;
    }
    straight = Join(l, p[0], p[1], 0);
    arc = Join(l, p[1], p[2], 1, LSize(12, 0, 0));
    bezier1 = Join(l, p[2], p[3], 2, LSize(-30, 10, 0), LSize(30, 0, 0));
    bezier2 = Join(l, p[3], p[0], 2, LSize(-30, 0, 0), LSize(0, 30, 0));
    bezier1->m_pEndLine = bezier2;
    bezier2->m_pStartLine = bezier1;
    bezier1->m_crColor = RGB(200, 10, 10);
    bezier1->m_dAlpha = 0.5;
    bezier1->m_dWidth = 3;
    bezier1->m_wStipple = 0x00FF;
    bezier1->m_nStippleFactor = 2;
    bezier2->m_dwType = 0x200;
    quad = Closed(new LRgn(&l, 0), {straight, arc, bezier1, bezier2});
    quad->m_ptCenter = CPoint(50, 40);

    LTexture* fabric = quad->m_pTexture;
    fabric->m_strName = "denim";
    fabric->m_nSpecular = 90;
    fabric->m_nShininess = 20;
    fabric->m_dwType = 0x300;
    auto* pattern = static_cast<LDye*>(fabric->GetAt(0));
    filltest::SetPattern(*pattern, 3, 2, [](int x, int y) {
      return Rgb{BYTE(40 * x), BYTE(90 * y), 5};
    });
    SetImage(*pattern, 4, 2);
    auto* plain = new LDye();
    plain->m_crColor = RGB(1, 99, 3);
    plain->m_dTransparency = 0.5;
    fabric->Add(plain);
    relief = surftest::SurfaceOn(quad);
    surftest::MakeGrid(*relief, 2, 2, 100, 80);
    relief->m_dwType = 5;

    triangle = Closed(new LRgn(&l, 0),
                      {Join(l, p[4], p[5], 0), Join(l, p[5], p[6], 0), Join(l, p[6], p[4], 0)});
    triangle->SetTexture(fabric);
    triangle->SetSurface(relief);

    LPoint* q[4];
    const double sq[4][2] = {{300, 0}, {340, 0}, {340, 40}, {300, 40}};
    for (int i = 0; i < 4; ++i) q[i] = new LPoint(&l, sq[i][0], sq[i][1]);
    button = new LButton(&l);
    Closed(button, {Join(l, q[0], q[1], 0), Join(l, q[1], q[2], 0), Join(l, q[2], q[3], 0),
                    Join(l, q[3], q[0], 0)});
    static_cast<LDye*>(button->m_pTexture->GetAt(0))->m_crColor = RGB(0, 0, 255);
    LSurface* knob = surftest::SurfaceOn(button);
    surftest::MakeGrid(*knob, 2, 3, 20, 40, 300, 0);

    piece = new LTexturePiece(&l);
    piece->m_dStep = 2;
    piece->m_rcInt = LRect(400, 0, 404, 4);
    piece->CreateTexturePiece(nullptr, &l);

    for (const char* text : {"Size M", "cut 2\nfold"}) {
      auto* b = new LTextBlock();
      b->m_strText = text;
      b->m_dwType = 9;
      b->m_rcBound = LRect(10, 200 + 50 * l.m_aTextBlocks.GetSize(), 0, 0);
      b->AdjBound();
      l.m_aTextBlocks.Add(b);
    }
  }
  ~SampleLayer() {
    if (layer) DeleteLayer(layer);
  }
  SampleLayer(const SampleLayer&) = delete;
  SampleLayer& operator=(const SampleLayer&) = delete;

  LLayer* layer;
  LCurve *straight, *arc, *bezier1, *bezier2;
  LRgn *quad, *triangle;
  LButton* button;
  LTexturePiece* piece;
  LSurface* relief;
};

}  // namespace rectest
