// Drawing of curves and nodes on the software device context: overlays
// that erase themselves when drawn again, the curves drawn with a curve or
// a node, handle squares and node marks of a fixed device size, and the
// OpenGL line strip of a curve.
#include <quorl/geometry/LArc.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/platform/CDC.h>
#include <quorl/platform/CGdiObject.h>
#include <quorl/platform/gl.h>

#include <support/gdi_canvas.h>
#include <support/geometry_asserts.h>
#include <support/gl_canvas.h>
#include <support/graph_support.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using quorl::test::Curve;
using quorl::test::Node;

constexpr COLORREF kWhite = RGB(255, 255, 255);

// A canvas with a CDC on it.
class Drawing : public ::testing::Test {
 protected:
  Drawing() : canvas(120, 120) { dc.Attach(canvas.dc()); }
  ~Drawing() override { dc.Detach(); }

  // Drawing units are scaled by zoom about the origin.
  void Zoom(int zoom) {
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(zoom, zoom);
  }
  // The pixels that draw changes on a white canvas.
  std::vector<std::uint32_t> PictureOf(const std::function<void()>& draw) {
    canvas.Fill(kWhite);
    draw();
    return canvas.Pixels();
  }

  Canvas canvas;
  CDC dc;
  LLayer layer;
};

TEST_F(Drawing, EveryStyleErasesItselfWhenDrawnAgain) {
  // Within the canvas at both zooms.
  LCurve* curves[] = {
      Curve(layer, Node(layer, 3, 3), Node(layer, 50, 15)),
      Curve(layer, Node(layer, 5, 50), Node(layer, 55, 45), 1, LSize(12, 0, 0)),
      Curve(layer, Node(layer, 3, 30), Node(layer, 57, 25), 2, LSize(15, -20, 0),
            LSize(-10, 25, 0)),
  };
  for (int zoom : {1, 2}) {
    Zoom(zoom);
    for (LCurve* c : curves) {
      canvas.FillNoise(7);
      const auto before = canvas.Pixels();
      c->Draw(&dc);
      EXPECT_NE(canvas.Pixels(), before) << "style " << c->GetStyle() << " drew nothing";
      c->Draw(&dc);
      EXPECT_EQ(canvas.Pixels(), before) << "style " << c->GetStyle() << " zoom " << zoom;
    }
  }
}

TEST_F(Drawing, DrawPutsAMissingNodeBackIntoTheLayer) {
  LPoint* a = Node(layer, 5, 5);
  LCurve* c = Curve(layer, a, Node(layer, 50, 5));
  layer.m_aPoints.Remove(a);
  c->Draw(&dc);
  EXPECT_EQ(layer.FindPtr(a), 1);
  EXPECT_EQ(a->m_pLayer, &layer);
  EXPECT_EQ(quorl::test::CheckGraph(layer), "");
}

TEST_F(Drawing, DrawWithoutANodeDrawsNothing) {
  auto* c = new LCurve(&layer, 0);
  c->SetEndPoint(Node(layer, 50, 50));
  const auto blank = PictureOf([] {});
  EXPECT_EQ(PictureOf([&] { c->Draw(&dc); }), blank);
  EXPECT_EQ(c->m_pLayer, &layer);
}

TEST_F(Drawing, DrawWithLinkDrawsEachMovingCurveOnce) {
  // c runs a-b; b also carries a straight line b-d, linked at d to a
  // Bezier d-e, and a second Bezier b-f; an unrelated curve stays out.
  LPoint* a = Node(layer, 10, 10);
  LPoint* b = Node(layer, 60, 20);
  LPoint* d = Node(layer, 100, 60);
  LCurve* c = Curve(layer, a, b);
  LCurve* line = Curve(layer, b, d);
  LCurve* beyond = Curve(layer, d, Node(layer, 60, 110), 2, LSize(10, 30, 0), LSize(20, 0, 0));
  LCurve* other = Curve(layer, b, Node(layer, 20, 80), 2, LSize(0, 30, 0), LSize(20, 0, 0));
  Curve(layer, Node(layer, 5, 115), Node(layer, 115, 115));
  ASSERT_EQ(line->SetEndLine(beyond), 1);
  const auto expected = PictureOf([&] {
    for (LCurve* each : {c, line, beyond, other}) each->Draw(&dc);
  });
  EXPECT_EQ(PictureOf([&] { c->DrawWithLink(&dc); }), expected);
  // A node's neighbourhood is the same set seen from b.
  EXPECT_EQ(PictureOf([&] { b->DrawLink(&dc); }), expected);
}

TEST_F(Drawing, DrawWithSmoothDrawsTheLinkedBezierChain) {
  LPoint* p[] = {Node(layer, 10, 60), Node(layer, 40, 30), Node(layer, 80, 70),
                 Node(layer, 110, 40)};
  LCurve* chain[] = {Curve(layer, p[0], p[1], 2, LSize(5, -10, 0), LSize(-10, 5, 0)),
                     Curve(layer, p[1], p[2], 2, LSize(10, -5, 0), LSize(-10, -5, 0)),
                     Curve(layer, p[2], p[3], 2, LSize(10, 5, 0), LSize(-5, 10, 0))};
  ASSERT_EQ(chain[0]->SetEndLine(chain[1]), 1);
  ASSERT_EQ(chain[1]->SetEndLine(chain[2]), 1);
  Curve(layer, p[3], Node(layer, 110, 110));  // straight: not part of the chain
  const auto expected = PictureOf([&] {
    for (LCurve* c : chain) c->Draw(&dc);
  });
  EXPECT_EQ(PictureOf([&] { chain[1]->DrawWithSmooth(&dc, nullptr, nullptr); }), expected);
  EXPECT_EQ(PictureOf([&] { p[1]->DrawSmooth(&dc, nullptr, nullptr); }), expected);
}

TEST_F(Drawing, HandleSquaresKeepTheirDeviceSizeAtEveryZoom) {
  for (int zoom : {1, 3}) {
    SCOPED_TRACE(zoom);
    Zoom(zoom);
    // A handle of zero length leaves only its square.
    canvas.Fill(kWhite);
    LCurve::DrawDirect(&dc, LPoint(20, 20), LPoint(20, 20));
    EXPECT_EQ(canvas.Extent(kWhite),
              (RECT{20 * zoom - 3, 20 * zoom - 3, 20 * zoom + 3, 20 * zoom + 3}));
    EXPECT_EQ(canvas.Count(kWhite), 120 * 120 - 36);
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
  }
}

TEST_F(Drawing, HandlesAreDrawnForBeziersAtTheirEndsOnly) {
  LPoint* a = Node(layer, 10, 10);
  LPoint* b = Node(layer, 100, 10);
  LCurve* bezier = Curve(layer, a, b, 2, LSize(0, 40, 0), LSize(0, 80, 0));
  LCurve* line = Curve(layer, a, b, 0, LSize(0, 40, 0), LSize(0, 80, 0));
  LCurve* arc = Curve(layer, a, b, 1, LSize(20, 0, 0));
  const auto blank = PictureOf([] {});
  EXPECT_EQ(PictureOf([&] { line->DrawDirect(&dc, nullptr); }), blank);
  EXPECT_EQ(PictureOf([&] { arc->DrawDirect(&dc, nullptr); }), blank);
  LPoint stray(0, 0);
  EXPECT_EQ(PictureOf([&] { bezier->DrawDirect(&dc, &stray); }), blank);
  const auto startHandle = PictureOf([&] { bezier->DrawDirect(&dc, a); });
  EXPECT_EQ(canvas.Extent(kWhite), (RECT{7, 10, 13, 53}));
  const auto both = PictureOf([&] { bezier->DrawDirect(&dc, nullptr); });
  EXPECT_EQ(canvas.Extent(kWhite), (RECT{7, 10, 103, 93}));
  EXPECT_NE(both, startHandle);
  // A node draws the handles of its curves there.
  EXPECT_EQ(PictureOf([&] { a->DrawDirect(&dc); }), startHandle);
}

TEST_F(Drawing, DrawFromTheEndReturnsTheStartAndChangesNothing) {
  for (int style : {0, 1, 2}) {
    SCOPED_TRACE(style);
    LPoint* a = Node(layer, 10, 10);
    LPoint* b = Node(layer, 100, 80);
    LCurve* c = Curve(layer, a, b, style, LSize(20, -10, 0), LSize(-30, 5, 0));
    canvas.FillNoise(3);
    const auto before = canvas.Pixels();
    EXPECT_EQ(c->DrawFrom(&dc, b), a);
    EXPECT_NE(canvas.Pixels(), before);
    EXPECT_EQ(c->DrawFrom(&dc, b), a);
    EXPECT_EQ(canvas.Pixels(), before);
    EXPECT_EQ(c->DrawFrom(&dc, a), b);
    EXPECT_EQ(c->m_pStart, a);
    EXPECT_POINT_EQ(LPoint(c->m_szEndOffset), LPoint(-30, 5, 0));
    layer.Release(c);
  }
}

TEST_F(Drawing, NodeMarkIsASixPixelCircleAndTheStateIsKept) {
  LPoint* p = Node(layer, 30, 25);
  CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
  CBrush brush(RGB(0, 0, 0));
  for (int zoom : {1, 2}) {
    SCOPED_TRACE(zoom);
    Zoom(zoom);
    dc.SetViewportOrg(4, 2);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    canvas.Fill(kWhite);
    p->Draw(&dc);
    const RECT mark = canvas.Extent(kWhite);
    EXPECT_EQ(mark.right - mark.left, 6);
    EXPECT_EQ(mark.bottom - mark.top, 6);
    EXPECT_EQ(mark.left, 30 * zoom + 4 - 3);
    EXPECT_EQ(mark.top, 25 * zoom + 2 - 3);
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
    EXPECT_EQ(dc.GetViewportOrg().x, 4);
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    EXPECT_EQ(dc.GetCurrentBrush(), &brush);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
}

TEST_F(Drawing, HeightViewErasesItselfAndIsEmptyWithoutCurves) {
  LPoint* hub = Node(layer, 60, 60, 10);
  Curve(layer, hub, Node(layer, 100, 40, 30));
  Curve(layer, Node(layer, 20, 50, 0), hub, 2, LSize(10, 0, 5), LSize(-10, 0, 8));
  Curve(layer, hub, Node(layer, 90, 100, 20), 1, LSize(8, 0, 0));
  canvas.FillNoise(11);
  const auto before = canvas.Pixels();
  hub->DrawHeight(&dc, LPoint(0, 80));
  EXPECT_NE(canvas.Pixels(), before);
  hub->DrawHeight(&dc, LPoint(0, 80));
  EXPECT_EQ(canvas.Pixels(), before);
  LPoint* alone = Node(layer, 10, 10);
  alone->DrawHeight(&dc, LPoint(0, 80));
  alone->DrawLink(&dc);
  alone->DrawDirect(&dc);
  alone->DrawSmooth(&dc, nullptr, nullptr);
  EXPECT_EQ(canvas.Pixels(), before);
}

// OpenGL: a context on a canvas, drawing units mapped onto its pixels with
// y downwards as the library issues vertices at (x, -y, 8000).
class GlDrawing : public GlCanvasTest {
 protected:
  void SetUp() override {
    GlCanvasTest::SetUp();
    DrawingProjection(0, 0, kSize, kSize, 9000);
    glDisable(GL_DEPTH_TEST);
  }
  // Draws the curve, then brings the frame into the canvas.
  void Render(const LCurve& c) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    c.DrawOpenGL();
    glFinish();
  }
  int Lit() { return kSize * kSize - canvas().Count(RGB(0, 0, 0)); }

  LLayer layer;
};

TEST_F(GlDrawing, OpaqueDefaultAlphaEmitsNothing) {
  LCurve* c = Curve(layer, Node(layer, 4, 10), Node(layer, 60, 10));
  c->m_crColor = RGB(255, 0, 0);
  Render(*c);
  EXPECT_EQ(Lit(), 0);
}

TEST_F(GlDrawing, LineStripInTheCurvesColourWithYTurnedOver) {
  // On the centres of row 10.
  LCurve* c = Curve(layer, Node(layer, 4, 10.5), Node(layer, 60, 10.5));
  c->m_crColor = RGB(255, 0, 0);
  c->m_dAlpha = 0.5;
  Render(*c);
  EXPECT_EQ(canvas().At(32, 10), RGB(255, 0, 0));
  EXPECT_EQ(canvas().At(32, 20), RGB(0, 0, 0));
  EXPECT_EQ(canvas().At(32, 53), RGB(0, 0, 0));  // not mirrored
}

TEST_F(GlDrawing, BeziersAndArcsFollowTheirCurves) {
  LCurve* bezier = Curve(layer, Node(layer, 4, 40), Node(layer, 60, 40), 2, LSize(10, -30, 0),
                         LSize(-10, -30, 0));
  LCurve* arc = Curve(layer, Node(layer, 4, 40), Node(layer, 60, 40), 1, LSize(20, 0, 0));
  for (LCurve* c : {bezier, arc}) {
    SCOPED_TRACE(c->GetStyle());
    c->m_crColor = RGB(0, 255, 0);
    c->m_dAlpha = 0.25;
    Render(*c);
    // The middle of the curve, and nothing on the chord below it.
    const LPoint mid = c->GetPt(0.5);
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        near |= canvas().At(static_cast<int>(mid.x) + dx, static_cast<int>(mid.y) + dy) ==
                RGB(0, 255, 0);
    EXPECT_TRUE(near) << "nothing near " << quorl::test::Describe(mid);
    EXPECT_EQ(canvas().At(32, 40), RGB(0, 0, 0));
    EXPECT_GT(Lit(), 40);
  }
}

}  // namespace
