// Positions of the objects records refer to: a layer's nodes and curves,
// the texture and surface registries.
#include <quorl/persist/class_records_p.h>

#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/surface/LSurface.h>

#include <algorithm>
#include <utility>

namespace quorl::detail {

void PointerIndex::Reserve(int n) {
  const std::size_t places = static_cast<std::size_t>(n > 0 ? n : 0);
  std::size_t size = 16;
  while (size < 2 * places) size *= 2;
  m_slots.assign(size, 0);
  m_mask = size - 1;
  m_items.clear();
  m_items.reserve(places);
}

void PointerIndex::Place(const void* p) {
  const LONG before = static_cast<LONG>(m_items.size());
  if (Add(p) != before) m_items.push_back(nullptr);
}

LONG PointerIndex::Add(const void* p) {
  // Half the slots stay empty, so that searches end soon.
  if (2 * (m_items.size() + 1) > m_slots.size()) {
    const std::vector<const void*> items = std::move(m_items);
    Reserve(static_cast<int>(2 * items.size() + 1));
    for (const void* q : items)
      if (q)
        Place(q);
      else
        m_items.push_back(nullptr);
  }
  for (std::size_t i = SlotOf(p);; i = (i + 1) & m_mask) {
    const std::uint32_t slot = m_slots[i];
    if (slot == 0) {
      m_slots[i] = static_cast<std::uint32_t>(m_items.size() + 1);
      m_items.push_back(p);
      return static_cast<LONG>(m_items.size() - 1);
    }
    if (m_items[slot - 1] == p) return static_cast<LONG>(slot - 1);
  }
}

LONG PointerIndex::Find(const void* p) const {
  if (!p || m_slots.empty()) return -1;
  for (std::size_t i = SlotOf(p);; i = (i + 1) & m_mask) {
    const std::uint32_t slot = m_slots[i];
    if (slot == 0) return -1;
    if (m_items[slot - 1] == p) return static_cast<LONG>(slot - 1);
  }
}

RecordIndex::RecordIndex(const LLayer& layer, Registries registries)
    : m_layer(&layer), m_registries(registries) {
  m_points.Build(layer.m_aPoints, PointerIndex::Nulls::kSkipped);
  m_curves.Build(layer.m_aCurves, PointerIndex::Nulls::kSkipped);
  m_textures.Build(LLayer::DBTexture, PointerIndex::Nulls::kCounted);
  m_surfaces.Build(LLayer::DBSurface, PointerIndex::Nulls::kCounted);
}

LONG& RecordIndex::GuessFor(Link link, int side) const {
  return m_guesses[static_cast<int>(link) + std::min(side, kBorderGuesses - 1)];
}

LONG RecordIndex::Of(const LLayer* layer, const LPoint* p, Link link) const {
  if (!layer) return -1;
  if (layer == m_layer) return m_points.Find(p, GuessFor(link, 0));
  return layer->FindPtr(p);
}

LONG RecordIndex::Of(const LLayer* layer, const LCurve* c, Link link, int side) const {
  if (!layer) return -1;
  if (layer == m_layer) return m_curves.Find(c, GuessFor(link, side));
  return layer->FindPtr(c);
}

LONG RecordIndex::Of(const LTexture* t) const {
  if (!t || m_registries == Registries::kOmitted) return -1;
  return m_layer ? m_textures.Find(t) : LLayer::FindPtr(t);
}

LONG RecordIndex::Of(const LSurface* s) const {
  if (!s || m_registries == Registries::kOmitted) return -1;
  return m_layer ? m_surfaces.Find(s) : LLayer::FindPtr(s);
}

}  // namespace quorl::detail
