// What the examples after the first share: a closed region of straight
// curves through the given corners, made as examples/layer.cpp shows step
// by step.
#pragma once

#include <quorl/quorl.h>

#include <initializer_list>
#include <vector>

// The region, its points and curves all appended to the layer, which owns
// them. Corners are in drawing units, y down.
inline LRgn* Polygon(LLayer& layer, std::initializer_list<LPoint> corners) {
  std::vector<LPoint*> nodes;
  for (const LPoint& c : corners) nodes.push_back(new LPoint(&layer, c.x, c.y));
  LCurve* first = nullptr;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    auto* edge = new LCurve(&layer, 0);  // straight
    edge->SetStartPoint(nodes[i]);
    edge->SetEndPoint(nodes[(i + 1) % nodes.size()]);
    if (!first) first = edge;
  }
  auto* region = new LRgn(&layer, kRgnClosed);
  region->AddBorderLine(first);
  region->Build();
  return region;
}
