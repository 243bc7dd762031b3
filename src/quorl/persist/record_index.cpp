// Positions of the objects records refer to: a layer's nodes and curves,
// the texture and surface registries.
#include <quorl/persist/class_records_p.h>

#include <quorl/fill/LTexture.h>
#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/surface/LSurface.h>

namespace quorl::detail {

namespace {

std::size_t slot_of(const void* p, std::size_t mask) {
  // Objects made one after another lie one after another in memory, and a
  // stream looks them up in about that order: slots that follow the
  // address (past its alignment) keep those lookups in the same cache
  // lines. The high bits folded in keep far-apart blocks from sharing
  // slots.
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
  return static_cast<std::size_t>((bits >> 4) ^ (bits >> 24)) & mask;
}

}  // namespace

void PointerIndex::Reserve(int n) {
  std::size_t size = 16;
  while (size < 2 * static_cast<std::size_t>(n > 0 ? n : 0)) size *= 2;
  m_slots.assign(size, Slot{nullptr, -1});
  m_mask = size - 1;
}

LONG PointerIndex::Insert(const void* p, LONG value) {
  for (std::size_t i = slot_of(p, m_mask);; i = (i + 1) & m_mask) {
    if (m_slots[i].key == p)
      return m_slots[i].value;  // a pointer listed twice keeps its first place
    if (!m_slots[i].key) {
      m_slots[i] = Slot{p, value};
      return value;
    }
  }
}

LONG PointerIndex::Find(const void* p) const {
  if (!p || m_slots.empty()) return -1;
  for (std::size_t i = slot_of(p, m_mask);; i = (i + 1) & m_mask) {
    if (m_slots[i].key == p) return m_slots[i].value;
    if (!m_slots[i].key) return -1;
  }
}

RecordIndex::RecordIndex(const LLayer& layer, Registries registries)
    : m_layer(&layer), m_registries(registries) {
  m_points.Build(layer.m_aPoints, PointerIndex::Nulls::kSkipped);
  m_curves.Build(layer.m_aCurves, PointerIndex::Nulls::kSkipped);
  m_textures.Build(LLayer::DBTexture, PointerIndex::Nulls::kCounted);
  m_surfaces.Build(LLayer::DBSurface, PointerIndex::Nulls::kCounted);
}

LONG RecordIndex::Of(const LLayer* layer, const LPoint* p) const {
  if (!layer) return -1;
  if (layer == m_layer) return m_points.Find(p);
  return layer->FindPtr(p);
}

LONG RecordIndex::Of(const LLayer* layer, const LCurve* c) const {
  if (!layer) return -1;
  if (layer == m_layer) return m_curves.Find(c);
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
