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

namespace {

// A table's slots for n places: two in three at most are taken, so that
// searches end soon.
std::size_t slots_for(std::size_t n) {
  // The size stays a power of two, so that size - 1 works as the mask: 10 places fit 16 slots (32
  // is not below 30), 11 need 32 (32 is below 33).
  std::size_t size = 16;
  while (2 * size < 3 * n) size *= 2;
  return size;
}

}  // namespace

void PointerIndex::Reserve(int n) {
  const std::size_t places = static_cast<std::size_t>(n > 0 ? n : 0);
  // A slot holds a place plus one, so 0 marks an empty slot and ends a search.
  m_slots.assign(slots_for(places), 0);
  m_mask = m_slots.size() - 1;
  m_own.clear();
  m_own.reserve(places);
  m_places = m_own.data();
  m_count = 0;
}

// Copies the places filled so far into m_own, so that the next place can differ from the borrowed
// list's entry.
void PointerIndex::Own() {
  m_own.reserve(std::max(m_own.capacity(), m_count + 1));
  m_own.assign(m_places, m_places + m_count);
  m_places = m_own.data();
}

void PointerIndex::PlaceNothing() {
  if (!Borrowing()) {
    m_own.push_back(nullptr);
    m_places = m_own.data();
  }
  ++m_count;
}

void PointerIndex::Place(const void* p) {
  // This branch does not grow the table, so Reserve must have been given room for the whole list.
  if (Borrowing()) {
    // The place is the list's entry when p is new there.
    for (std::size_t i = SlotOf(p);; i = (i + 1) & m_mask) {
      const std::uint32_t slot = m_slots[i];
      if (slot == 0) {
        m_slots[i] = static_cast<std::uint32_t>(++m_count);
        return;
      }
      if (m_places[slot - 1] == p) break;
    }
    Own();
  }
  const auto next = static_cast<LONG>(m_count);
  // A repeated pointer keeps its first place and leaves a null behind, so later places stay in
  // step: A, B, A, C puts A at 0, B at 1 and C at 3.
  if (Add(p) != next) PlaceNothing();
}

void PointerIndex::Rehash(std::size_t n) {
  m_slots.assign(slots_for(n), 0);
  m_mask = m_slots.size() - 1;
  for (std::size_t k = 0; k < m_count; ++k) {
    // Null places keep their number but get no slot, as Find answers -1 for null anyway.
    if (!m_places[k]) continue;
    std::size_t i = SlotOf(m_places[k]);
    while (m_slots[i] != 0) i = (i + 1) & m_mask;
    m_slots[i] = static_cast<std::uint32_t>(k + 1);
  }
}

LONG PointerIndex::Add(const void* p) {
  if (Borrowing()) Own();
  // Growing comes before the search because it moves the slots, and it leaves an empty one for the
  // loop to end on. The eleventh pointer in 16 slots calls Rehash(22), which makes 64.
  if (slots_for(m_count + 1) > m_slots.size()) Rehash(2 * (m_count + 1));
  for (std::size_t i = SlotOf(p);; i = (i + 1) & m_mask) {
    const std::uint32_t slot = m_slots[i];
    if (slot == 0) {
      m_slots[i] = static_cast<std::uint32_t>(m_count + 1);
      m_own.push_back(p);
      m_places = m_own.data();
      return static_cast<LONG>(m_count++);
    }
    if (m_places[slot - 1] == p) return static_cast<LONG>(slot - 1);
  }
}

LONG PointerIndex::Find(const void* p) const {
  if (!p || m_slots.empty()) return -1;
  for (std::size_t i = SlotOf(p);; i = (i + 1) & m_mask) {
    const std::uint32_t slot = m_slots[i];
    if (slot == 0) return -1;
    if (m_places[slot - 1] == p) return static_cast<LONG>(slot - 1);
  }
}

RecordIndex::RecordIndex(const LLayer& layer, Registries registries)
    : m_layer(&layer), m_registries(registries) {
  // A save changes none of the lists it names.
  using Nulls = PointerIndex::Nulls;
  constexpr auto kKept = PointerIndex::Listing::kKept;
  m_points.Build(layer.m_aPoints, Nulls::kSkipped, kKept);
  m_curves.Build(layer.m_aCurves, Nulls::kSkipped, kKept);
  m_textures.Build(LLayer::DBTexture, Nulls::kCounted, kKept);
  m_surfaces.Build(LLayer::DBSurface, Nulls::kCounted, kKept);
}

// The index covers the nodes of one layer, so a node of another is looked up in that layer; no
// layer gives -1.
LONG RecordIndex::OfElsewhere(const LLayer* layer, const LPoint* p) {
  return layer ? layer->FindPtr(p) : -1;
}

LONG RecordIndex::OfElsewhere(const LLayer* layer, const LCurve* c) {
  return layer ? layer->FindPtr(c) : -1;
}

LONG RecordIndex::Of(const LTexture* t) const {
  // kOmitted gives -1 even for a texture that is there, the same answer as for none.
  if (!t || m_registries == Registries::kOmitted) return -1;
  return m_layer ? m_textures.Find(t) : LLayer::FindPtr(t);
}

LONG RecordIndex::Of(const LSurface* s) const {
  if (!s || m_registries == Registries::kOmitted) return -1;
  return m_layer ? m_surfaces.Find(s) : LLayer::FindPtr(s);
}

}  // namespace quorl::detail
