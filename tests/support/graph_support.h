// Building small drawing graphs in tests, and checking the invariants that
// keep a graph of layers free of dangling links.
#pragma once

#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorl::test {

// A node of layer (heap-allocated: the graph deletes its own nodes).
inline LPoint* Node(LLayer& layer, double x, double y, double z = 0) {
  return new LPoint(&layer, x, y, z);
}

// A curve of layer from a to b; a Bezier's handles are given, the arc's
// height is the start offset's cx.
inline LCurve* Curve(LLayer& layer, LPoint* a, LPoint* b, int style = 0,
                     const LSize& startOffset = LSize(), const LSize& endOffset = LSize()) {
  // Style 0 is a straight line and 1 an arc; the reference hit test treats other styles as
  // Beziers. Offsets are relative to the ends: a Bezier's control points lie at a + startOffset
  // and b + endOffset.
  auto* c = new LCurve(&layer, style);
  c->SetStartPoint(a);
  c->SetEndPoint(b);
  c->m_szStartOffset = startOffset;
  c->m_szEndOffset = endOffset;
  return c;
}

// Counts the entries instead of stopping at the first, because a curve that starts and ends at the
// same point belongs in that point's list twice.
inline int Count(const LDB<LCurve>& list, const LCurve* c) {
  int n = 0;
  for (int i = 0; i < list.GetSize(); ++i) n += list[i] == c;
  return n;
}

// The first violation of the graph invariants over the given layers, or
// an empty string. Pointers are looked up among the listed objects before
// they are followed, so a dangling link is reported, not dereferenced.
inline std::string CheckGraph(const std::vector<const LLayer*>& layers) {
  // Each map takes a listed object to the layer that lists it. All layers are read before any link
  // is checked, and emplace refuses a key it already has, so an object listed twice is caught
  // within one layer or across two.
  std::unordered_map<const LPoint*, const LLayer*> points;
  std::unordered_map<const LCurve*, const LLayer*> curves;
  std::unordered_map<const LRgn*, const LLayer*> rgns;
  for (const LLayer* layer : layers) {
    for (int i = 0; i < layer->m_aPoints.GetSize(); ++i)
      if (!points.emplace(layer->m_aPoints[i], layer).second) return "a point is listed twice";
    for (int i = 0; i < layer->m_aCurves.GetSize(); ++i)
      if (!curves.emplace(layer->m_aCurves[i], layer).second) return "a curve is listed twice";
    for (int i = 0; i < layer->m_aRgns.GetSize(); ++i)
      if (!rgns.emplace(layer->m_aRgns[i], layer).second) return "a region is listed twice";
  }
  // These lookups use the pointer only as a key and never follow it. They hold only when the same
  // layer lists the object, so a link into another layer fails just as a dangling one does.
  auto pointIn = [&](const LPoint* p, const LLayer* layer) {
    auto it = points.find(p);
    return it != points.end() && it->second == layer;
  };
  auto curveIn = [&](const LCurve* c, const LLayer* layer) {
    auto it = curves.find(c);
    return it != curves.end() && it->second == layer;
  };
  auto rgnIn = [&](const LRgn* r, const LLayer* layer) {
    auto it = rgns.find(r);
    return it != rgns.end() && it->second == layer;
  };
  // The maps have no fixed order, so when a graph breaks several rules, which message comes back
  // can vary.
  for (const auto& [p, layer] : points) {
    if (p->m_pLayer != layer) return "a point's layer is not the layer that lists it";
    for (int i = 0; i < p->m_aLines.GetSize(); ++i) {
      const LCurve* c = p->m_aLines[i];
      if (!curveIn(c, layer)) return "a point links a curve that is not in its layer";
      // The two comparisons add up to 1 for an ordinary curve and 2 for one that closes on p; the
      // point's list must hold the curve exactly that many times.
      const int ends = (c->m_pStart == p) + (c->m_pEnd == p);
      if (ends == 0) return "a point links a curve that does not end at it";
      if (Count(p->m_aLines, c) != ends)
        return "a point links a curve more often than it ends there";
    }
  }
  for (const auto& [c, layer] : curves) {
    if (c->m_pLayer != layer) return "a curve's layer is not the layer that lists it";
    // The reverse of the check above: a curve absent from its node's list is invisible from the
    // point's side. One entry is enough here, since the loop over the points has already matched
    // the number of entries. A curve lacking an end is reported too, as null is not a listed
    // point.
    for (const LPoint* node : {c->m_pStart, c->m_pEnd}) {
      if (!pointIn(node, layer)) return "a curve's node is not in its layer";
      if (Count(node->m_aLines, c) == 0) return "a curve's node does not link the curve";
    }
    // Each neighbour is paired with the node where the two curves meet: the start line at the
    // start point, the end line at the end point.
    const std::pair<const LCurve*, const LPoint*> links[] = {{c->m_pStartLine, c->m_pStart},
                                                             {c->m_pEndLine, c->m_pEnd}};
    for (const auto& [n, node] : links) {
      if (!n) continue;
      if (!curveIn(n, layer)) return "a curve is linked to a curve that is not in its layer";
      // The neighbour must point back from whichever of its ends lies on the shared node. If c
      // ends at P, its end line n starts at P, and n's start line must be c. A neighbour that does
      // not touch the node gives null, which never equals c.
      const LCurve* back = n->m_pStart == node ? n->m_pStartLine
                           : n->m_pEnd == node ? n->m_pEndLine
                                               : nullptr;
      if (back != c) return "a curve's link is not returned at the joint";
    }
    // Regions and border curves list each other, so membership is checked from both sides: here
    // from the curve, and below from the region's border.
    for (int i = 0; i < c->m_aRgns.GetSize(); ++i) {
      const LRgn* r = c->m_aRgns[i];
      if (!rgnIn(r, layer)) return "a curve borders a region that is not in its layer";
      if (r->m_aBorder.Find(c) < 0) return "a curve lists a region whose border does not hold it";
    }
  }
  for (const auto& [r, layer] : rgns) {
    if (r->m_pLayer != layer) return "a region's layer is not the layer that lists it";
    for (int i = 0; i < r->m_aBorder.GetSize(); ++i) {
      const LCurve* c = r->m_aBorder[i];
      if (!curveIn(c, layer)) return "a region's border curve is not in its layer";
      if (c->m_aRgns.Find(r) < 0) return "a region's border curve does not list the region";
    }
    // A region may have no texture. One that is set is only looked up by its address, not
    // followed.
    if (r->m_pTexture && LLayer::FindPtr(r->m_pTexture) < 0)
      return "a region's texture is not registered";
  }
  return "";
}

// With a single layer listed, a link to an object of any other layer counts as a violation.
inline std::string CheckGraph(const LLayer& layer) {
  return CheckGraph(std::vector<const LLayer*>{&layer});
}

}  // namespace quorl::test
