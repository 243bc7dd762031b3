// A layer with points, curves and a region: a square pocket whose bottom
// edge is an arc.
#include <quorl/quorl.h>

#include <cstdio>

int main() {
  LLayer layer;  // owns everything made with it below
  // Points are the nodes of the drawing; y points down, as on the screen.
  LPoint* tl = new LPoint(&layer, 0, 0);
  LPoint* tr = new LPoint(&layer, 100, 0);
  LPoint* br = new LPoint(&layer, 100, 100);
  LPoint* bl = new LPoint(&layer, 0, 100);

  // Curves: style 0 straight, 1 arc, 2 Bezier. An arc bulges by its start
  // offset's length, here 20 units below the chord.
  constexpr int kStraight = 0, kArc = 1;
  LCurve* top = new LCurve(&layer, kStraight);
  top->SetStartPoint(tl);
  top->SetEndPoint(tr);
  LCurve* right = new LCurve(&layer, kStraight);
  right->SetStartPoint(tr);
  right->SetEndPoint(br);
  LCurve* bottom = new LCurve(&layer, kArc);
  bottom->SetStartPoint(br);
  bottom->SetEndPoint(bl);
  bottom->m_szStartOffset = LSize(20, 0);
  LCurve* left = new LCurve(&layer, kStraight);
  left->SetStartPoint(bl);
  left->SetEndPoint(tl);

  // A region: its border is the closed chain of curves, grown from any one
  // of them; Build samples its outline.
  LRgn* pocket = new LRgn(&layer, kRgnClosed);
  pocket->AddBorderLine(top);
  pocket->Build();

  std::printf("points %d, curves %d, regions %d\n", layer.m_aPoints.GetSize(),
              layer.m_aCurves.GetSize(), layer.m_aRgns.GetSize());
  std::printf("top %.1f long, bottom arc %.1f long\n", top->GetLength(), bottom->GetLength());
  const LRect box = pocket->GetBoundBox();
  std::printf("pocket spans x %.0f..%.0f, y %.0f..%.0f\n", box.left, box.right, box.top,
              box.bottom);
  std::printf("(50, 110) is %s the pocket\n",
              layer.IsOnRgn(LPoint(50, 110), kRgnClosed) ? "in" : "outside");
  std::printf("(50, 130) is %s the pocket\n",
              layer.IsOnRgn(LPoint(50, 130), kRgnClosed) ? "in" : "outside");
  return 0;
}
