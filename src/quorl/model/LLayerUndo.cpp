// LLayerUndo: the shape of a layer (point positions, curve styles and
// handles) written into an undo record and exchanged with it.
#include <quorl/model/LLayerUndo.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LObjRecord.h>

#include <new>
#include <vector>

namespace {

struct Place {
  double x, y, z;
};

struct CurveShape {
  int nStyle;
  LSize szStart, szEnd;
};

// The data block of a record: one entry per point and per curve, in the
// layer's list order.
struct LayerShape {
  std::vector<Place> points;
  std::vector<CurveShape> curves;
};

bool same_shape(const CurveShape& a, const CurveShape& b) {
  return a.nStyle == b.nStyle && a.szStart == b.szStart && a.szEnd == b.szEnd;
}

bool same_place(const LPoint& p, const Place& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

// False when an entry of the layer is null: such a layer has no shape to
// store or take.
bool read_shape(const LLayer& layer, LayerShape& shape) {
  const int nPoints = layer.m_aPoints.GetSize(), nCurves = layer.m_aCurves.GetSize();
  shape.points.reserve(static_cast<size_t>(nPoints));
  shape.curves.reserve(static_cast<size_t>(nCurves));
  for (int i = 0; i < nPoints; ++i) {
    const LPoint* p = layer.m_aPoints[i];
    if (!p) return false;
    shape.points.push_back({p->x, p->y, p->z});
  }
  for (int i = 0; i < nCurves; ++i) {
    const LCurve* c = layer.m_aCurves[i];
    if (!c) return false;
    shape.curves.push_back({c->m_nStyle, c->m_szStartOffset, c->m_szEndOffset});
  }
  return true;
}

bool fits(const LLayer& layer, const LayerShape& shape) {
  return shape.points.size() == static_cast<size_t>(layer.m_aPoints.GetSize()) &&
         shape.curves.size() == static_cast<size_t>(layer.m_aCurves.GetSize());
}

}  // namespace

LLayerUndo::LLayerUndo(LLayer* pLayer) : m_pLayer(pLayer) {}

LLayerUndo::~LLayerUndo() { ReleaseRecords(); }

int LLayerUndo::BackUp(LObjRecord* pRecord) {
  if (!pRecord || !m_pLayer) return 0;
  auto* shape = new (std::nothrow) LayerShape;
  if (!shape) return 0;
  try {
    if (!read_shape(*m_pLayer, *shape)) {
      delete shape;
      return 0;
    }
  } catch (const std::bad_alloc&) {
    delete shape;
    return 0;
  }
  if (pRecord->m_pObject == this) OnReleaseRecord(pRecord);
  pRecord->m_nKind = kRecordKind;
  pRecord->m_pObject = this;
  pRecord->m_pData = shape;
  return 1;
}

int LLayerUndo::Restore(LObjRecord* pRecord) {
  if (!pRecord || !m_pLayer || pRecord->m_pObject != this || pRecord->m_nKind != kRecordKind ||
      !pRecord->m_pData)
    return 0;
  auto& stored = *static_cast<LayerShape*>(pRecord->m_pData);
  LayerShape present;
  try {
    if (!read_shape(*m_pLayer, present)) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!fits(*m_pLayer, stored)) return 0;

  // Every value goes in first and the rebuilding comes after, so that a
  // region sees all its border curves in their restored shape at once.
  std::vector<LCurve*> changed;
  for (size_t i = 0; i < stored.points.size(); ++i) {
    LPoint& p = *m_pLayer->m_aPoints[static_cast<int>(i)];
    if (same_place(p, stored.points[i])) continue;
    p.x = stored.points[i].x;
    p.y = stored.points[i].y;
    p.z = stored.points[i].z;
    for (int k = 0; k < p.m_aLines.GetSize(); ++k) changed.push_back(p.m_aLines[k]);
  }
  for (size_t i = 0; i < stored.curves.size(); ++i) {
    LCurve& c = *m_pLayer->m_aCurves[static_cast<int>(i)];
    const CurveShape& s = stored.curves[i];
    if (same_shape({c.m_nStyle, c.m_szStartOffset, c.m_szEndOffset}, s)) continue;
    c.m_nStyle = s.nStyle;
    c.m_szStartOffset = s.szStart;
    c.m_szEndOffset = s.szEnd;
    changed.push_back(&c);
  }
  for (LCurve* c : changed)
    if (c) c->SetDirty(1);
  for (LCurve* c : changed)
    if (c) c->Build();
  stored = std::move(present);
  return 1;
}

void LLayerUndo::OnReleaseRecord(LObjRecord* pRecord) {
  if (!pRecord || !pRecord->m_pData) return;
  delete static_cast<LayerShape*>(pRecord->m_pData);
  pRecord->m_pData = nullptr;
}
