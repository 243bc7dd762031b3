// LBezierSurface: one bicubic Bezier patch of a surface grid, a 4 x 4 net
// of control points built from the four curves around a grid cell, drawn
// as a lit, textured mesh with OpenGL's two-dimensional evaluator maps set.
#pragma once

#include <quorl/export.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/platform/win32.h>

#include <memory>

class LCurve;
namespace quorl::detail {
class PatchMesh;
}

class QUORL_API LBezierSurface {
 public:
  // Number of mesh steps in each direction of the evaluated patch.
  static constexpr int kMeshSteps = 20;

  LBezierSurface();
  // Copies the control net and the mesh.
  LBezierSurface(const LBezierSurface& s);
  LBezierSurface& operator=(const LBezierSurface& s);
  ~LBezierSurface();

  // Builds the net from the cell's curves: corners and edge control points
  // from the bottom and top curves' end points and handles and the side
  // curves' handles; each inner control point is the side handle's tip
  // moved by the neighbouring bottom or top handle. The side curves' own
  // end points are not read: in a linked grid they are the corners already.
  void Create(LCurve* pBottom, LCurve* pTop, LCurve* pLeft, LCurve* pRight);
  // Non-zero when the device bounding box of the net meets *pRect; the box
  // starts at the first control point and grows by the others, truncated.
  int IsInRect(tagRECT* pRect);
  // Emits the patch into the current OpenGL context as a filled mesh, at
  // (x, -y, z) of the net. pTex holds the texture coordinates (x = s,
  // y = t) of the corners bottom-left, bottom-right, top-right, top-left;
  // they are spread bilinearly over the patch. The vertex and texture maps
  // are set for the patch and the mesh is what evaluating them over a
  // 20 x 20 grid gives, with normals when GL_AUTO_NORMAL is on; it is
  // evaluated once and kept until the net or the corners change. Material,
  // texture and lights are the caller's.
  void DrawOpenGL(const LPoint* pTex);

  // The control points row by row: m_ptNet[4 * r + c], row 0 along the
  // bottom curve up to row 3 along the top one, column 0 along the left
  // curve to column 3 along the right one. Only x, y and z are used.
  LPoint m_ptNet[16];

 private:
  std::unique_ptr<quorl::detail::PatchMesh> m_pMesh;  // made by the first DrawOpenGL
};
