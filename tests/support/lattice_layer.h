// A large drawing made quickly: nodes on a lattice, Bezier curves along its
// rows (joined smoothly from node to node), straight lines and arcs down its
// columns, and square regions on its cells sharing a few textures. Used by
// the record fault tests and the record benchmark.
#pragma once

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <algorithm>
#include <vector>

namespace quorl::test {

struct LatticeCounts {
  int points;
  int curves;    // at most what the lattice has
  int regions;   // at most the cells whose four sides are among the curves
  int textures;  // shared by the regions in turn
};

// A new layer holding the drawing; the caller deletes it.
inline LLayer* MakeLatticeLayer(const LatticeCounts& n, int columns) {
  auto* layer = new LLayer();
  const int rows = (n.points + columns - 1) / columns;
  constexpr double kStep = 10.0;
  std::vector<LPoint*> nodes(static_cast<size_t>(n.points));
  for (int i = 0; i < n.points; ++i)
    nodes[static_cast<size_t>(i)] =
        new LPoint(layer, (i % columns) * kStep, (i / columns) * kStep, 0.01 * (i % 7));
  auto node = [&](int r, int c) -> LPoint* {
    const int i = r * columns + c;
    return c < columns && i < n.points ? nodes[static_cast<size_t>(i)] : nullptr;
  };
  auto join = [&](LPoint* a, LPoint* b, int style, const LSize& start, const LSize& end) {
    auto* curve = new LCurve(layer, style);
    curve->SetStartPoint(a);
    curve->SetEndPoint(b);
    curve->m_szStartOffset = start;
    curve->m_szEndOffset = end;
    return curve;
  };

  // Row r's curves, then the curves down from row r, until there are enough.
  std::vector<LCurve*> across(static_cast<size_t>(rows) * columns, nullptr);
  std::vector<LCurve*> down(static_cast<size_t>(rows) * columns, nullptr);
  int made = 0;
  for (int r = 0; r < rows && made < n.curves; ++r) {
    LCurve* previous = nullptr;
    for (int c = 0; c + 1 < columns && made < n.curves; ++c, ++made) {
      LPoint *a = node(r, c), *b = node(r, c + 1);
      if (!a || !b) break;
      LCurve* curve = join(a, b, 2, LSize(3, 1, 0), LSize(-3, 1, 0));
      if (previous) {
        previous->m_pEndLine = curve;
        curve->m_pStartLine = previous;
      }
      previous = curve;
      across[static_cast<size_t>(r) * columns + c] = curve;
    }
    for (int c = 0; c < columns && made < n.curves; ++c) {
      LPoint *a = node(r, c), *b = node(r + 1, c);
      if (!a || !b) break;
      const int style = c % 2;  // straight lines and shallow arcs
      down[static_cast<size_t>(r) * columns + c] =
          join(a, b, style, LSize(style ? 1.5 : 0, 0, 0), LSize());
      ++made;
    }
  }

  std::vector<LTexture*> textures;
  int placed = 0;
  for (int r = 0; r + 1 < rows && placed < n.regions; ++r)
    for (int c = 0; c + 1 < columns && placed < n.regions; ++c) {
      const size_t at = static_cast<size_t>(r) * columns + c;
      LCurve* sides[4] = {across[at], down[at + 1], across[at + columns], down[at]};
      if (std::find(std::begin(sides), std::end(sides), nullptr) != std::end(sides)) continue;
      auto* rgn = new LRgn(layer, 0);
      for (LCurve* side : sides) rgn->AddBorderLine(side);
      rgn->Build();
      if (static_cast<int>(textures.size()) < std::max(1, n.textures)) {
        static_cast<LDye*>(rgn->m_pTexture->GetAt(0))->m_crColor = RGB(placed * 40 % 256, 90, 200);
        textures.push_back(rgn->m_pTexture);
      } else {
        rgn->SetTexture(textures[static_cast<size_t>(placed) % textures.size()]);
      }
      ++placed;
    }
  return layer;
}

}  // namespace quorl::test
