// What a region asks of its texture and its surface. Fills and surfaces
// sit above the model, so these are defined with them: the texture's part
// in fill/LRgn_texture.cpp, the surface's in surface/LRgn_surface.cpp.
#pragma once

#include <quorl/platform/LDB.h>

class CDC;
class LPoint;
class LRect;
class LRgn;

namespace quorl::detail {

// Textures and surfaces are shared by the regions in their m_aRgns and are
// deleted (which takes them out of their registry) when the last goes.
template <class Shared>
void LetGo(LRgn* rgn, Shared* shared) {
  shared->m_aRgns.Remove(rgn);
  if (shared->m_aRgns.GetSize() == 0) delete shared;
}

// Points rgn's `slot` at `next`, letting go of what it held; the new one is
// listed as used by rgn and registered. The lists grow before anything
// changes, so running out of memory leaves rgn wearing what it wore.
template <class Shared>
void Attach(LRgn* rgn, Shared*& slot, Shared* next, LDB<Shared>& registry) {
  if (next == slot) return;
  if (next) {
    if (registry.Find(next) < 0) registry.Add(next);
    if (next->m_aRgns.Find(rgn) < 0) next->m_aRgns.Add(rgn);
  }
  if (slot) LetGo(rgn, slot);
  slot = next;
}

// A new region wears a fresh texture whose first dye suits its kind.
void WearFreshTexture(LRgn& rgn);
void LetGoOfTexture(LRgn& rgn);

void LetGoOfSurface(LRgn& rgn);
// The surface takes the shape of the region's border chain.
void SurfaceFollowBorder(LRgn& rgn);
// The surface's first row follows the border: a column comes and goes
// with a border curve.
void SurfaceInsertCol(LRgn& rgn, int col, double t);
void SurfaceRemoveCol(LRgn& rgn, int col);
void DrawSurfaceBorder(const LRgn& rgn, CDC* pDC);
LPoint SurfaceCenter(const LRgn& rgn);
LRect SurfaceBoundBox(const LRgn& rgn);

}  // namespace quorl::detail
