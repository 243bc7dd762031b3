// The consistency repair that the host runs over all its layers.
#include <quorl/module/module.h>

#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/host_p.h>
#include <quorl/platform/messages.h>

namespace {

struct NodeRepair {
  const char* missing;  // shown when the node is not in the curve's layer
  const char* null;     // shown when the curve has no node there
};
constexpr NodeRepair kStartRepair = {"曲线的m_pStart不在库中!", "曲线的m_pStart==NULL"};
constexpr NodeRepair kEndRepair = {"曲线的m_pEnd不在库中!", "曲线的m_pEnd==NULL"};

// A curve's node must be listed in the curve's layer. A node listed
// elsewhere (or nowhere) moves into the layer with what hangs on it, so
// that exactly one layer owns it; a missing node is replaced by a new one
// at the origin that the curve links properly.
void RepairNode(LLayer& layer, LCurve& curve, bool atStart, const NodeRepair& texts) {
  LPoint* node = atStart ? curve.m_pStart : curve.m_pEnd;
  if (node && layer.FindPtr(node) >= 0) return;
  if (node) {
    layer.Add(node);
    AfxMessageBox(texts.missing, MB_OK);
    return;
  }
  auto* fresh = new LPoint(&layer, 0.0, 0.0, 0.0);
  if (atStart)
    curve.SetStartPoint(fresh);
  else
    curve.SetEndPoint(fresh);
  AfxMessageBox(texts.null, MB_OK);
}

void RepairTexture(LRgn& region) {
  if (LLayer::FindPtr(region.m_pTexture) >= 0) return;
  if (region.m_pTexture) {
    LLayer::DBTexture.Add(region.m_pTexture);
    AfxMessageBox("区域的面料不在库中!", MB_OK);
    return;
  }
  new LTexture(&region);  // registers itself and becomes the region's texture
  AfxMessageBox("区域的面料==NULL", MB_OK);
}

}  // namespace

int CheckSysDBValidate() {
  const auto* layers = quorl::detail::Host().pLayerArray;
  if (!layers) return 1;
  for (int i = 0; i < layers->GetSize(); ++i) {
    LLayer* layer = layers->GetAt(i);
    if (!layer) continue;
    // A repair only appends to this layer's lists (a moved node brings its
    // curves and their regions along), so the walks by index see every
    // curve and region, the arrivals too.
    for (int k = 0; k < layer->m_aCurves.GetSize(); ++k) {
      LCurve* curve = layer->m_aCurves[k];
      if (!curve) continue;
      RepairNode(*layer, *curve, true, kStartRepair);
      RepairNode(*layer, *curve, false, kEndRepair);
    }
    for (int k = 0; k < layer->m_aRgns.GetSize(); ++k)
      if (LRgn* region = layer->m_aRgns[k]) RepairTexture(*region);
  }
  return 1;
}
