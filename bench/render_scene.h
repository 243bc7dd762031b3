// The scene of the rendering benchmarks: a layer of n regions (six-sided
// outlines of straight and Bezier curves on a jittered grid covering a
// width x height drawing; half with a plain colour dye, half with a
// 64 x 64 pattern dye; a quarter over a 3 x 3 surface with a raised
// middle when asked). Pattern dyes are prepared in the current context.
#pragma once

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/fill/bitmap.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/platform/memory.h>
#include <quorl/surface/LSurface.h>

#include <cmath>
#include <random>
#include <vector>

namespace renderbench {

constexpr int kPattern = 64;

inline LPoint* node(LLayer& layer, double x, double y) { return new LPoint(&layer, x, y); }

// A six-sided outline inside the cell, every other side a Bezier that
// bows outwards.
inline LRgn* hexagon(LLayer& layer, double cx, double cy, double rx, double ry, std::mt19937& rng) {
  std::uniform_real_distribution<double> wobble(0.8, 1.0);
  std::vector<LPoint*> corners;
  for (int k = 0; k < 6; ++k) {
    const double a = k * std::acos(-1.0) / 3;
    corners.push_back(
        node(layer, cx + rx * wobble(rng) * std::cos(a), cy + ry * wobble(rng) * std::sin(a)));
  }
  std::vector<LCurve*> sides;
  for (int k = 0; k < 6; ++k) {
    LPoint* a = corners[k];
    LPoint* b = corners[(k + 1) % 6];
    auto* c = new LCurve(&layer, k % 2 ? 2 : 0);
    c->SetStartPoint(a);
    c->SetEndPoint(b);
    if (k % 2) {
      // Handles a third along the side, pushed away from the centre.
      const double mx = (a->x + b->x) / 2 - cx, my = (a->y + b->y) / 2 - cy;
      c->m_szStartOffset = LSize((b->x - a->x) / 3 + mx * 0.2, (b->y - a->y) / 3 + my * 0.2, 0);
      c->m_szEndOffset = LSize((a->x - b->x) / 3 + mx * 0.2, (a->y - b->y) / 3 + my * 0.2, 0);
    }
    sides.push_back(c);
  }
  auto* rgn = new LRgn(&layer, kRgnClosed);
  rgn->AddBorderLine(sides[0]);
  return rgn;
}

inline void paint_pattern(LDye& dye, unsigned seed) {
  const int rowBytes = AfxScanLineWidth(kPattern);
  dye.m_hBits =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(rowBytes) * kPattern);
  auto* bits = static_cast<BYTE*>(GlobalLock(dye.m_hBits));
  for (int y = 0; y < kPattern; ++y)
    for (int x = 0; x < kPattern; ++x) {
      BYTE* p = bits + static_cast<size_t>(y) * rowBytes + 3 * x;
      p[0] = static_cast<BYTE>(seed * 37 + x * 4);
      p[1] = static_cast<BYTE>(y * 4);
      p[2] = static_cast<BYTE>(((x / 8 + y / 8) % 2) * 200);
    }
  GlobalUnlock(dye.m_hBits);
  dye.m_bPattern = 1;
  dye.m_szPattern = CSize(kPattern, kPattern);
  dye.PrepareOpenGLPattern();
}

// Fills layer with the scene; returns the number of dye passes.
inline int FillLayer(LLayer& layer, int n, double width, double height, bool surfaces) {
  int passes = 0;
  std::mt19937 rng(20261218u + static_cast<unsigned>(n));
  std::uniform_real_distribution<double> jitter(-0.08, 0.08);
  const int cols = static_cast<int>(std::ceil(std::sqrt(n * width / height)));
  const int rows = (n + cols - 1) / cols;
  const double w = width / cols, h = height / rows;
  for (int i = 0; i < n; ++i) {
    const double cx = (i % cols + 0.5 + jitter(rng)) * w, cy = (i / cols + 0.5 + jitter(rng)) * h;
    LRgn* rgn = hexagon(layer, cx, cy, w * 0.45, h * 0.45, rng);
    LDye& dye = *static_cast<LDye*>(rgn->m_pTexture->GetAt(0));
    if (i % 2)
      paint_pattern(dye, static_cast<unsigned>(i));
    else
      dye.m_crColor = RGB(40 + i % 200, 90, 200 - i % 150);
    if (i % 4 == 3 && surfaces) {
      auto* surface = new LSurface(rgn);
      surface->Create(LPoint(cx - w * 0.4, cy - h * 0.4), LPoint(cx + w * 0.4, cy - h * 0.4),
                      LPoint(cx - w * 0.4, cy + h * 0.4), LPoint(cx + w * 0.4, cy + h * 0.4));
      surface->InsertRow(1, 0.5);
      surface->InsertCol(1, 0.5);
      surface->Knot(1, 1)->z = w * 0.3;
      surface->SetDirty(1);
    }
    rgn->Build();
    passes += rgn->m_pTexture->GetSize();
  }
  return passes;
}

}  // namespace renderbench
