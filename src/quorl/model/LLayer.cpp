// LLayer: the containers, their ownership, lookups and hit tests, moving
// objects between layers and releasing them.
#include <quorl/model/LLayer.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/LTextBlock.h>
#include <quorl/model/rgn_hit_index_p.h>

#include <cmath>
#include <unordered_map>
#include <vector>

LDB<LTexture> LLayer::DBTexture;
LDB<LSurface> LLayer::DBSurface;

namespace {

// The hit tests of large layers wait on memory more than on arithmetic:
// they ask for the objects this many steps ahead of the scan.
constexpr int kPrefetchAhead = 16;

// Holds back the removals from a registry while a whole drawing is deleted,
// then takes them out in one pass.
template <class T>
class DeferredRemovals {
 public:
  explicit DeferredRemovals(LDB<T>& registry) : m_registry(registry) {
    m_registry.BeginDeferredRemovals();
  }
  DeferredRemovals(const DeferredRemovals&) = delete;
  DeferredRemovals& operator=(const DeferredRemovals&) = delete;
  ~DeferredRemovals() { m_registry.EndDeferredRemovals(); }

 private:
  LDB<T>& m_registry;
};

template <class T>
void DeleteListed(LDB<T>& list) {
  for (int i = 0; i < list.GetSize(); ++i) delete list[i];
  list.RemoveAll();
}

// The hit grid of a layer follows the regions that join or leave its list.
void NoteAppended(LRgn* r, const LDB<LRgn>& list) { quorl::detail::NoteRgnAppended(r, list); }
void NoteLeft(const LRgn* r, const LDB<LRgn>& list) { quorl::detail::NoteRgnLeft(r, list); }
template <class T>
void NoteAppended(T*, const LDB<T>&) {}
template <class T>
void NoteLeft(const T*, const LDB<T>&) {}

// Membership of one of the moving layer's containers. A move of a large
// connected drawing asks it many times, so after a few linear lookups it
// keeps a count per pointer, mirroring the container from then on.
template <class T>
class Membership {
 public:
  explicit Membership(LDB<T>& list) : m_list(list) {}

  bool Has(const T* p) {
    if (!m_indexed && ++m_lookups > kLinearLookups) {
      for (int i = 0; i < m_list.GetSize(); ++i) ++m_count[m_list[i]];
      m_indexed = true;
    }
    if (!m_indexed) return m_list.Find(p) >= 0;
    auto it = m_count.find(p);
    return it != m_count.end() && it->second > 0;
  }
  void Append(T* p) {
    m_list.Add(p);
    if (m_indexed) ++m_count[p];
    NoteAppended(p, m_list);
  }
  void Remove(const T* p) {
    if (!m_list.Remove(p)) return;
    if (m_indexed) --m_count[p];
    NoteLeft(p, m_list);
  }

 private:
  static constexpr int kLinearLookups = 32;
  LDB<T>& m_list;
  std::unordered_map<const T*, int> m_count;
  int m_lookups = 0;
  bool m_indexed = false;
};

// Removals from the layers the moving objects leave, applied in one pass
// per container when the move is over: nothing reads those containers
// meanwhile, and dropping the first occurrences in one pass leaves the
// same order as removing them one at a time.
template <class T>
class PendingRemovals {
 public:
  void Note(LDB<T>& list, const T* p) { ++m_pending[&list][p]; }
  void Apply() {
    for (auto& [list, counts] : m_pending) {
      int kept = 0;
      for (int i = 0; i < list->GetSize(); ++i) {
        T* p = list->GetAt(i);
        auto it = counts.find(p);
        if (it != counts.end() && it->second > 0) {
          --it->second;
          NoteLeft(p, *list);
          continue;
        }
        list->SetAt(kept++, p);
      }
      list->SetSize(kept);
    }
  }

 private:
  std::unordered_map<LDB<T>*, std::unordered_map<const T*, int>> m_pending;
};

// Moving an object into a layer takes what hangs on it along: a point its
// curves, a curve its end points and regions, a region its border curves.
// The moves nest (a curve's end point brings the point's other curves
// first), and a connected drawing can be as long as the layer, so the
// nesting runs on an explicit stack of steps rather than on the call stack.
// Each step does what the nested call would do at that point, in the same
// order, so the containers end in the same order.
class LayerMove {
 public:
  explicit LayerMove(LLayer& layer)
      : m_layer(layer),
        m_points(layer.m_aPoints),
        m_curves(layer.m_aCurves),
        m_rgns(layer.m_aRgns) {}

  template <class T>
  void Run(T* object) {
    Push(object);
    while (!m_steps.empty()) Resume();
    m_leftPoints.Apply();
    m_leftCurves.Apply();
    m_leftRgns.Apply();
  }

 private:
  enum class Kind { kPoint, kCurve, kRgn };
  struct Step {
    Kind kind;
    void* object;
    int stage;
    int next;  // the next link, region or border curve to look at
  };

  // Takes the object out of the container of the layer it was in.
  template <class T>
  void Leave(LLayer* old, LDB<T>& oldList, Membership<T>& here, PendingRemovals<T>& elsewhere,
             const T* p) {
    if (old == &m_layer)
      here.Remove(p);
    else if (old)
      elsewhere.Note(oldList, p);
  }

  void Push(LPoint* p) {
    if (!p) return;
    if (p->m_pLayer) Leave(p->m_pLayer, p->m_pLayer->m_aPoints, m_points, m_leftPoints, p);
    if (!m_points.Has(p)) m_points.Append(p);
    p->m_pLayer = &m_layer;
    m_steps.push_back({Kind::kPoint, p, 0, 0});
  }
  void Push(LCurve* c) {
    if (!c) return;
    if (c->m_pLayer) Leave(c->m_pLayer, c->m_pLayer->m_aCurves, m_curves, m_leftCurves, c);
    m_steps.push_back({Kind::kCurve, c, 0, 0});
  }
  void Push(LRgn* r) {
    if (!r) return;
    if (r->m_pLayer) Leave(r->m_pLayer, r->m_pLayer->m_aRgns, m_rgns, m_leftRgns, r);
    // Appended even when it was here: adding moves a region to the end.
    if (!m_rgns.Has(r)) m_rgns.Append(r);
    r->m_pLayer = &m_layer;
    m_steps.push_back({Kind::kRgn, r, 0, 0});
  }

  // Resumes the innermost step; it either starts a nested move (and is
  // resumed after it) or finishes.
  void Resume() {
    Step& step = m_steps.back();
    switch (step.kind) {
      case Kind::kPoint: {
        LPoint* p = static_cast<LPoint*>(step.object);
        while (step.next < p->m_aLines.GetSize()) {
          LCurve* c = p->m_aLines[step.next++];
          if (!m_curves.Has(c)) return Push(c);
        }
        break;
      }
      case Kind::kCurve: {
        LCurve* c = static_cast<LCurve*>(step.object);
        if (step.stage == 0) {
          step.stage = 1;
          if (c->m_pStart && !m_points.Has(c->m_pStart)) return Push(c->m_pStart);
        }
        if (step.stage == 1) {
          step.stage = 2;
          if (c->m_pEnd && !m_points.Has(c->m_pEnd)) return Push(c->m_pEnd);
        }
        while (step.next < c->m_aRgns.GetSize()) {
          LRgn* r = c->m_aRgns[step.next++];
          if (!m_rgns.Has(r)) return Push(r);
        }
        if (!m_curves.Has(c)) m_curves.Append(c);
        c->m_pLayer = &m_layer;
        break;
      }
      case Kind::kRgn: {
        LRgn* r = static_cast<LRgn*>(step.object);
        while (step.next < r->m_aBorder.GetSize()) {
          LCurve* c = r->m_aBorder[step.next++];
          if (!m_curves.Has(c)) return Push(c);
        }
        break;
      }
    }
    m_steps.pop_back();
  }

  LLayer& m_layer;
  Membership<LPoint> m_points;
  Membership<LCurve> m_curves;
  Membership<LRgn> m_rgns;
  PendingRemovals<LPoint> m_leftPoints;
  PendingRemovals<LCurve> m_leftCurves;
  PendingRemovals<LRgn> m_leftRgns;
  std::vector<Step> m_steps;
};

}  // namespace

LLayer::LLayer() : m_aPoints(0), m_aCurves(0), m_aRgns(0), m_aTextBlocks(0) {}

LLayer::~LLayer() {
  // The whole graph goes at once: nothing is unlinked, every object is
  // deleted by the one layer that lists it. The regions take their
  // textures and surfaces out of the registries as they go.
  quorl::detail::ForgetRgnList(m_aRgns);
  const DeferredRemovals<LTexture> textures(DBTexture);
  const DeferredRemovals<LSurface> surfaces(DBSurface);
  DeleteListed(m_aPoints);
  DeleteListed(m_aCurves);
  DeleteListed(m_aRgns);
  DeleteListed(m_aTextBlocks);
}

LLayer& LLayer::operator=(const LLayer& src) {
  if (&src == this) return *this;
  m_nUserData = src.m_nUserData;
  m_ptOffset = src.m_ptOffset;
  m_nKind = src.m_nKind;
  m_strName = src.m_strName;
  m_bActive = src.m_bActive;
  m_nAttr1 = src.m_nAttr1;
  m_nAttr2 = src.m_nAttr2;
  m_hData1 = src.m_hData1;
  m_hData2 = src.m_hData2;
  m_aPoints = src.m_aPoints;
  m_aCurves = src.m_aCurves;
  m_aRgns = src.m_aRgns;
  quorl::detail::ForgetRgnList(m_aRgns);
  m_aTextBlocks = src.m_aTextBlocks;
  return *this;
}

int LLayer::IsValidPtr(const LPoint* p) const { return p && m_aPoints.Find(p) >= 0; }
int LLayer::IsValidPtr(const LCurve* p) const { return p && m_aCurves.Find(p) >= 0; }
int LLayer::IsValidPtr(const LRgn* p) const { return p && m_aRgns.Find(p) >= 0; }
int LLayer::IsValidPtr(const LTexture* p) { return p && DBTexture.Find(p) >= 0; }
int LLayer::IsValidPtr(const LSurface* p) { return p && DBSurface.Find(p) >= 0; }

int LLayer::FindPtr(const LPoint* p) const { return m_aPoints.Find(p); }
int LLayer::FindPtr(const LCurve* p) const { return m_aCurves.Find(p); }
int LLayer::FindPtr(const LRgn* p) const { return m_aRgns.Find(p); }
int LLayer::FindPtr(const LTexture* p) { return DBTexture.Find(p); }
int LLayer::FindPtr(const LSurface* p) { return DBSurface.Find(p); }

LPoint* LLayer::IsOnPoint(const LPoint& pt, double dTol) const {
  if (!m_bActive) return nullptr;
  // A point farther than this along x or y alone is farther than dTol in
  // space: the slack covers the rounding of the distance (and the squares
  // of tiny differences that vanish), so skipping such points without the
  // square root changes no answer.
  const double reach = dTol + std::fabs(dTol) * 1e-12 + 1e-150;
  for (int i = m_aPoints.GetSize() - 1; i >= 0; --i) {
    LPoint* p = m_aPoints[i];
    if (i >= kPrefetchAhead) __builtin_prefetch(m_aPoints[i - kPrefetchAhead]);
    if (std::fabs(p->x - pt.x) > reach || std::fabs(p->y - pt.y) > reach) continue;
    if (p->Distance(pt) <= dTol) return p;
  }
  return nullptr;
}

LCurve* LLayer::IsOnLine(const LPoint& pt, double dTol) const {
  if (!m_bActive) return nullptr;
  for (int i = m_aCurves.GetSize() - 1; i >= 0; --i) {
    LCurve* c = m_aCurves[i];
    // The curve a few steps ahead, and the nodes of one half as far ahead,
    // whose curve is in the cache by now.
    if (i >= kPrefetchAhead) __builtin_prefetch(m_aCurves[i - kPrefetchAhead]);
    if (i >= kPrefetchAhead / 2) {
      const LCurve* ahead = m_aCurves[i - kPrefetchAhead / 2];
      __builtin_prefetch(ahead->m_pStart);
      __builtin_prefetch(ahead->m_pEnd);
    }
    if (c->IsOn(pt, dTol)) return c;
  }
  return nullptr;
}

LRgn* LLayer::IsOnRgn(const LPoint& pt, unsigned int nTypeMask) const {
  if (!m_bActive || nTypeMask == 0) return nullptr;
  return quorl::detail::FindRgnAt(m_aRgns, pt, nTypeMask);
}

void LLayer::Add(LPoint* p) { LayerMove(*this).Run(p); }
void LLayer::Add(LCurve* c) { LayerMove(*this).Run(c); }
void LLayer::Add(LRgn* r) { LayerMove(*this).Run(r); }

LRgn* LDBElementFactory<LRgn>::Create() { return new LRgn(nullptr, kRgnClosed); }

int LLayer::Release(LPoint* p) {
  if (p) {
    p->Unlink();
    delete p;
  }
  return 1;
}

int LLayer::Release(LCurve* c) {
  if (c) {
    c->Unlink();
    delete c;
  }
  return 1;
}

int LLayer::Release(LRgn* r) {
  if (r) {
    r->Unlink();
    delete r;
  }
  return 1;
}
