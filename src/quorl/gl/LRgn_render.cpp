// LRgn in OpenGL: the region's fabric drawn once per dye, each pass masked
// by the stencil that SetStencil writes, textured with the dye's pattern
// or lit in its plain colour, blended over the passes before it, over the
// region's surface or as a flat quad over its bounding box.
#include <quorl/model/LRgn.h>

#include <quorl/fill/LDye.h>
#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LRect.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LLayer.h>
#include <quorl/platform/gl.h>
#include <quorl/platform/memory.h>
#include <quorl/surface/LBezierSurface.h>
#include <quorl/surface/LSurface.h>

#include <quorl/gl/pattern_textures_p.h>
#include <quorl/gl/rgn_render_p.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using quorl::detail::RenderFrame;
using quorl::detail::TruncToLong;
using quorl::detail::VertexBox;

constexpr double kClipMargin = 2;  // drawing units around the rendered area
constexpr int kMaxShininess = 128;

// The material of a pattern pass: white, so that the texture shows its
// own colours under the lights, with a faint ambient.
constexpr GLfloat kPatternAmbient[4] = {0.05f, 0.05f, 0.05f, 1};
constexpr GLfloat kPatternDiffuse[4] = {1, 1, 1, 1};
constexpr GLfloat kPatternSpecular[4] = {0, 0, 0, 1};
constexpr GLfloat kPatternEmission[4] = {0, 0, 0, 1};
// The ambient share of a plain colour's material.
constexpr GLfloat kColourAmbientShare = 0.2f;

void set_material(const GLfloat ambient[4], const GLfloat diffuse[4], const GLfloat specular[4],
                  GLfloat shininess, const GLfloat emission[4]) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
}

// Whether the dye holds a whole OpenGL image of m_szTexture.
bool has_image(const LDye& d) {
  if (!d.m_hTexture || d.m_szTexture.cx <= 0 || d.m_szTexture.cy <= 0) return false;
  const SIZE_T need =
      static_cast<SIZE_T>(d.m_szTexture.cx) * 4 * static_cast<SIZE_T>(d.m_szTexture.cy);
  return GlobalSize(d.m_hTexture) >= need;
}

// The textures that hold the images of a region's pattern passes: the
// ones kept for their dyes between renderings, or new ones, one per pass,
// let go of when the region is drawn (re-specifying a texture that queued
// drawing still reads would make the rasteriser finish all of that drawing
// first). Each takes the filtering the layer set on the texture bound
// before the region, and the region leaves that one bound again.
class PassTextures {
 public:
  PassTextures() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    m_outer = static_cast<GLuint>(bound);
  }
  ~PassTextures() {
    if (!m_rebound) return;
    glBindTexture(GL_TEXTURE_2D, m_outer);
    if (!m_names.empty()) glDeleteTextures(static_cast<GLsizei>(m_names.size()), m_names.data());
  }
  PassTextures(const PassTextures&) = delete;
  PassTextures& operator=(const PassTextures&) = delete;

  // Binds a texture holding the dye's image, pixels.
  void Bind(const LDye& d, const void* pixels) {
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    m_rebound = true;
    if (!quorl::detail::BindKeptPattern(d, pixels)) {
      GLuint name = 0;
      glGenTextures(1, &name);
      m_names.push_back(name);
      glBindTexture(GL_TEXTURE_2D, name);
      quorl::detail::UploadPatternImage(d, pixels);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
  }

 private:
  GLuint m_outer = 0;
  bool m_rebound = false;
  std::vector<GLuint> m_names;
};

// Whether the dye's display list may be called: the caller allows lists
// and the list was compiled in the current context (a list of the other
// context would name nothing here, or another dye's image).
bool list_usable(const LDye& d, int bUseList) {
  return bUseList && d.m_nList != -1 && d.ListContext() &&
         d.ListContext() == wglGetCurrentContext();
}

// Makes the dye's image the current 2-D texture: through its display list
// where it is usable, else from its pixels. False when the dye has
// neither.
bool load_pattern(const LDye& d, int bUseList, PassTextures& uploads) {
  if (list_usable(d, bUseList)) {
    glCallList(static_cast<GLuint>(d.m_nList));
    return true;
  }
  if (!has_image(d)) return false;
  const void* pixels = GlobalLock(d.m_hTexture);
  if (!pixels) return false;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  uploads.Bind(d, pixels);
  GlobalUnlock(d.m_hTexture);
  return true;
}

// A pattern pass: the dye's image, tiled or clamped, on a white material.
// False (nothing set up) when the dye has no image to show.
bool set_pattern_pass(const LDye& d, int bUseList, PassTextures& uploads) {
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_COLOR_MATERIAL);
  if (!load_pattern(d, bUseList, uploads)) return false;
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, d.m_bTileX ? GL_REPEAT : GL_CLAMP);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, d.m_bTileY ? GL_REPEAT : GL_CLAMP);
  set_material(kPatternAmbient, kPatternDiffuse, kPatternSpecular, 0, kPatternEmission);
  // Seen only where the environment switches lighting off.
  glColor4f(1, 1, 1, 1);
  return true;
}

// A plain colour pass: the dye's colour at its transparency, with the
// texture's specular highlight and shininess.
void set_colour_pass(const LDye& d, const LTexture& t) {
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_COLOR_MATERIAL);
  const GLfloat a = static_cast<GLfloat>(1.0 - d.m_dTransparency);
  const GLfloat r = GetRValue(d.m_crColor) / 255.0f, g = GetGValue(d.m_crColor) / 255.0f,
                b = GetBValue(d.m_crColor) / 255.0f;
  const GLfloat l = static_cast<GLfloat>(t.m_nSpecular) / 255.0f;
  const GLfloat ambient[4] = {kColourAmbientShare * r, kColourAmbientShare * g,
                              kColourAmbientShare * b, a};
  const GLfloat diffuse[4] = {r, g, b, a};
  const GLfloat specular[4] = {l, l, l, a};
  const GLfloat emission[4] = {0, 0, 0, a};
  set_material(ambient, diffuse, specular,
               static_cast<GLfloat>(std::clamp(t.m_nShininess, 0, kMaxShininess)), emission);
  glColor4f(r, g, b, a);
}

// Where texture coordinate (0, 0) lies and how far one tile spans, in
// drawing units; a zero span stretches one tile over the fabric.
struct TilePlacement {
  CPoint origin;
  double width = 0, height = 0;
};

// The sums are taken in doubles, which hold any of them exactly, and held
// within the int range.
TilePlacement tile_placement(const LRgn& r, const LDye& d) {
  TilePlacement p;
  p.origin.x = TruncToLong(static_cast<double>(d.m_ptOrigin.x) -
                           TruncToLong(d.m_ptOffset.x * d.m_dZoomX) + r.m_ptCenter.x);
  p.origin.y = TruncToLong(static_cast<double>(d.m_ptOrigin.y) -
                           TruncToLong(d.m_ptOffset.y * d.m_dZoomY) + r.m_ptCenter.y);
  if (r.m_dwType == kRgnClosed || r.m_dwType == kRgnSurface)
    p.width = d.m_szPattern.cx * d.m_dZoomX;
  if (r.m_dwType == kRgnClosed) p.height = d.m_szPattern.cy * d.m_dZoomY;
  return p;
}

// The flat fabric over the bounding box b. Texture t falls as the
// drawing's y grows; the far corners turn by +angle about the first. A
// zero tile span stretches one tile over the box in that direction, the
// whole image from s = 0 at the left and t = 1 at the top.
void draw_flat_quad(const LRect& b, const TilePlacement& tile, double angle) {
  LPoint c0;
  c0.x = tile.width != 0 ? (b.left - tile.origin.x) / tile.width : 0;
  c0.y = tile.height != 0 ? (tile.origin.y - b.top) / tile.height : 1;
  const double spanS = tile.width != 0 ? b.Width() / tile.width : 1;
  const double spanT = tile.height != 0 ? b.Height() / tile.height : 1;
  LPoint c1(c0.x + spanS, c0.y);
  LPoint c2(c1.x, c0.y - spanT);
  LPoint c3(c0.x, c2.y);
  c1.RotationBy(c0, angle);
  c2.RotationBy(c0, angle);
  c3.RotationBy(c0, angle);
  const auto corner = [](const LPoint& tex, double x, double y) {
    glTexCoord2d(tex.x, tex.y);
    glVertex2d(x, -y);
  };
  // The quad faces the viewer. Its normal is set here: a surface drawn
  // before it leaves the evaluators' last normal current.
  glNormal3f(0, 0, 1);
  glBegin(GL_POLYGON);
  corner(c0, b.left, b.top);
  corner(c1, b.right, b.top);
  corner(c2, b.right, b.bottom);
  corner(c3, b.left, b.bottom);
  glEnd();
}

// The control nets of the surface's patches, rebuilding them first when
// they are out of date (as drawing the surface would).
VertexBox surface_box(LSurface& s) {
  if (s.IsDirty()) s.Build();
  VertexBox box;
  const int rows = s.RowsCnt(), cols = s.ColsCnt();
  if (rows < 2 || cols < 2 || !s.m_pPatches) return box;
  for (int i = 0; i < (rows - 1) * (cols - 1); ++i)
    for (const LPoint& p : s.m_pPatches[i].m_ptNet) box.Add(p.x, -p.y, p.z);
  return box;
}

// Where the region's fabric can reach: its surface's patches or its flat
// quad, within the stencil mask when it is clipped (the area rectangle
// for a surface region, else the sampled outline).
VertexBox region_reach(LRgn& r, const tagRECT* pRect, bool clipped) {
  VertexBox reach;
  if (r.m_pSurface) {
    reach = surface_box(*r.m_pSurface);
  } else {
    const LRect b = r.GetBoundBox();
    reach.Add(b.left, -b.top, 0);
    reach.Add(b.right, -b.bottom, 0);
  }
  if (!clipped) return reach;
  if (r.m_dwType == kRgnSurface || r.m_aBorder.GetSize() == 0) {
    if (pRect) reach.Intersect(quorl::detail::AreaBox(*pRect));
  } else {
    reach.Intersect(quorl::detail::OutlineBox(r));
  }
  return reach;
}

// Whether the dye's placement and look are numbers: a zoom, angle or
// transparency that is not finite (a host's value) leaves its pass out.
bool placeable(const LDye& d) {
  return std::isfinite(d.m_dZoomX) && std::isfinite(d.m_dZoomY) && std::isfinite(d.m_dExtra) &&
         std::isfinite(d.m_dTransparency);
}

// Whether the region will draw a pass: a plain colour, or a pattern with
// an image to show.
bool draws_a_pass(const LRgn& r, int bUseList) {
  if (!r.m_pTexture) return false;
  for (int i = 0; i < r.m_pTexture->GetSize(); ++i) {
    const LDye* dye = static_cast<const LDye*>(r.m_pTexture->GetAt(i));
    if (dye && placeable(*dye) &&
        (!dye->m_bPattern || list_usable(*dye, bUseList) || has_image(*dye)))
      return true;
  }
  return false;
}

// Inside a layer rendering, confines the region's clears and drawing to
// the pixels it can reach; outside one, leaves everything to whole clears.
class RegionScope {
 public:
  RegionScope(RenderFrame* frame, LRgn& r, const tagRECT* pRect, bool clipped, int bUseList)
      : m_frame(frame) {
    if (!frame) return;
    const quorl::detail::PixelBox box =
        quorl::detail::DevicePixels(region_reach(r, pRect, clipped));
    m_hidden = box.Empty();
    if (!m_hidden) frame->BeginRegion(box, draws_a_pass(r, bUseList));
  }
  ~RegionScope() {
    if (m_frame && !m_hidden) m_frame->EndRegion();
  }
  RegionScope(const RegionScope&) = delete;
  RegionScope& operator=(const RegionScope&) = delete;

  // Nothing the region draws can be seen.
  bool Hidden() const { return m_hidden; }

 private:
  RenderFrame* m_frame;
  bool m_hidden = false;
};

}  // namespace

void LRgn::DrawOpenGL(tagRECT* pRect, int bUseList) {
  glDisable(GL_TEXTURE_2D);
  const bool built = IsDirty() != 0;
  if (built) Build();
  const bool clipped = IsBorderValid() != 0;
  const bool tracesOutline = clipped && m_dwType != kRgnSurface && m_aBorder.GetSize() > 0;
  // The sampled outline must match the border as it is now: a border
  // changed since the last sampling would leave the block too short for
  // its curves.
  if (tracesOutline && !built && m_pPolyPt) CalcPolyPt();

  RegionScope scope(RenderFrame::Active(), *this, pRect, clipped, bUseList);
  if (scope.Hidden()) return;

  if (clipped) {
    glStencilMask(1);
    glClearStencil(0);
    glEnable(GL_STENCIL_TEST);
    SetStencil(pRect,
               bUseList ? HolePlacement::kLayersOffsetsApart : HolePlacement::kOwnCoordinates);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
  if (!m_pTexture) return;

  CRect clip;
  if (pRect) {
    const CPoint offset = m_pLayer ? m_pLayer->m_ptOffset : CPoint(0, 0);
    const auto edge = [](LONG side, LONG by, double margin) {
      return TruncToLong(static_cast<double>(side) + by + margin);
    };
    clip = CRect(
        edge(pRect->left, offset.x, -kClipMargin), edge(pRect->top, offset.y, -kClipMargin),
        edge(pRect->right, offset.x, kClipMargin), edge(pRect->bottom, offset.y, kClipMargin));
  }
  PassTextures uploads;
  for (int i = 0; i < m_pTexture->GetSize(); ++i) {
    const LDye* dye = static_cast<const LDye*>(m_pTexture->GetAt(i));
    if (!dye || !placeable(*dye)) continue;
    if (dye->m_bPattern) {
      // A pattern that was never prepared has nothing to show.
      if (!set_pattern_pass(*dye, bUseList, uploads)) continue;
    } else {
      set_colour_pass(*dye, *m_pTexture);
    }
    quorl::detail::ClearDepthForPass();
    const TilePlacement tile = tile_placement(*this, *dye);
    if (m_pSurface)
      m_pSurface->DrawOpenGL(tile.origin, tile.width, tile.height, dye->m_dExtra,
                             pRect ? &clip : nullptr);
    else
      draw_flat_quad(GetBoundBox(), tile, dye->m_dExtra);
  }
}
