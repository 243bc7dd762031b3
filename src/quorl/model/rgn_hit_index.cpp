// The layer's region hit test: a scan from the last region for short lists,
// a grid of the regions' device boxes for longer ones, so that a query
// tests only the few regions whose box holds the cursor.
#include <quorl/model/rgn_hit_index_p.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/rgn_hit_cache_p.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

namespace quorl::detail {

namespace {

// Lists shorter than this are scanned: every region checks its own outline
// at every test, so changes made behind the regions' backs are seen too.
constexpr int kScanBelow = 64;
// A region whose box spans more grid cells than this is tested at every
// query instead of being entered into all of them.
constexpr int kMaxCellsPerRgn = 64;
constexpr int kMaxGridSide = 4096;
// Indexes kept at a time, the most recently used first.
constexpr std::size_t kMaxIndexes = 16;

bool box_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool box_equal(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

LRgn* scan(const LDB<LRgn>& rgns, const LPoint& pt, unsigned int mask) {
  for (int i = rgns.GetSize() - 1; i >= 0; --i) {
    LRgn* r = rgns[i];
    if (r && (r->m_dwType & mask) && r->PtInRgn(pt)) return r;
  }
  return nullptr;
}

// The grid of one layer's regions. Entries are kept in the order of the
// list (a region appended to the list gets the next entry, one that leaves
// it leaves a dead entry behind), so testing the candidates from the
// highest entry down is the scan from the last region. The layer tells the
// index each region that joins or leaves its list and each outline that may
// have moved; the index then touches only those regions. A list that
// changed behind its back (its length or its last region is not what the
// index holds) is laid out anew.
class HitIndex {
 public:
  explicit HitIndex(const LDB<LRgn>* list) : m_list(list) {}

  const LDB<LRgn>* List() const { return m_list; }
  bool Holds(const LRgn* r) const { return m_id.count(r) > 0; }

  void NoteChanged(LRgn* r) {
    if (m_stale || m_scanOnly) return;
    const auto it = m_id.find(r);
    if (it == m_id.end()) return;
    Entry& e = m_entries[static_cast<std::size_t>(it->second)];
    if (e.pending) return;
    try {
      m_pending.push_back(it->second);
      e.pending = true;
    } catch (const std::bad_alloc&) {
      m_stale = true;  // a note never fails: the next query lays out anew
    }
  }
  void NoteAppended(LRgn* r) {
    if (m_stale || m_scanOnly) {
      m_stale = true;
      return;
    }
    // A region listed twice is left to the rebuild, which leaves the list
    // to the plain scan.
    try {
      m_entries.reserve(m_entries.size() + 1);
      m_pending.reserve(m_pending.size() + 1);
      if (!r || !m_id.emplace(r, static_cast<int>(m_entries.size())).second) {
        m_stale = true;
        return;
      }
    } catch (const std::bad_alloc&) {
      m_stale = true;  // a note never fails: the next query lays out anew
      return;
    }
    m_entries.push_back(Entry{r, RECT{0, 0, 0, 0}, false, true, true});
    m_pending.push_back(static_cast<int>(m_entries.size()) - 1);
    ++m_live;
  }
  void NoteLeft(const LRgn* r) {
    if (m_stale || m_scanOnly) {
      m_stale = true;
      return;
    }
    const auto it = m_id.find(r);
    if (it == m_id.end()) return;
    const int id = it->second;
    m_id.erase(it);
    Unplace(id);
    Entry& e = m_entries[static_cast<std::size_t>(id)];
    e.rgn = nullptr;
    e.box = RECT{0, 0, 0, 0};
    --m_live;
    while (!m_entries.empty() && !m_entries.back().rgn && !m_entries.back().pending)
      m_entries.pop_back();
    // Dead entries only take room: past as many as the living, start over.
    if (static_cast<int>(m_entries.size()) - m_live > m_live + kScanBelow) m_stale = true;
  }
  void NoteDestroyed(const LRgn* r) {
    if (Holds(r)) m_stale = true;
  }

  LRgn* Find(const LPoint& pt, int x, int y, unsigned int mask) {
    if (!InStep()) Rebuild();
    ApplyPending();
    if (m_scanOnly) return scan(*m_list, pt, mask);

    m_candidates.clear();
    if (x >= m_originX && y >= m_originY) {
      const std::int64_t col = (static_cast<std::int64_t>(x) - m_originX) / m_cell;
      const std::int64_t row = (static_cast<std::int64_t>(y) - m_originY) / m_cell;
      if (col < m_cols && row < m_rows) {
        const std::vector<int>& cell = m_cells[static_cast<std::size_t>(row * m_cols + col)];
        m_candidates.insert(m_candidates.end(), cell.begin(), cell.end());
      }
    }
    m_candidates.insert(m_candidates.end(), m_wide.begin(), m_wide.end());
    std::sort(m_candidates.begin(), m_candidates.end(), std::greater<int>());

    for (int id : m_candidates) {
      LRgn* r = m_entries[static_cast<std::size_t>(id)].rgn;
      if (!(r->m_dwType & mask)) continue;
      RgnHitCache& cache = RgnPrivateAccess::HitCache(*r);
      if (cache.Refresh(*r)) Move(id);
      if (cache.Contains(x, y)) return r;
    }
    return nullptr;
  }

 private:
  struct Entry {
    LRgn* rgn;      // null once the region left the list
    RECT box;       // the box the entry is placed by
    bool wide;      // in m_wide rather than in cells
    bool pending;   // in m_pending
    bool unplaced;  // not yet in the cells (just appended)
  };

  // The notes account for every change the library makes to the list; a
  // list whose length or last region differs was changed by other means.
  bool InStep() const {
    if (m_stale) return false;
    const int n = m_list->GetSize();
    if (n != m_live) return false;
    if (n == 0) return true;
    const LRgn* last = (*m_list)[n - 1];
    const auto it = m_id.find(last);
    return it != m_id.end() && it->second == LastLiveId();
  }
  int LastLiveId() const {
    for (int id = static_cast<int>(m_entries.size()) - 1; id >= 0; --id)
      if (m_entries[static_cast<std::size_t>(id)].rgn) return id;
    return -1;
  }

  void Rebuild() {
    const LDB<LRgn>& list = *m_list;
    const int n = list.GetSize();
    m_stale = false;
    m_scanOnly = false;
    m_live = 0;
    m_pending.clear();
    m_entries.clear();
    m_id.clear();
    m_cells.clear();
    m_wide.clear();
    for (int i = 0; i < n; ++i) {
      // A region listed twice, or a null entry, is left to the plain scan.
      if (!list[i] || !m_id.emplace(list[i], i).second) {
        m_scanOnly = true;
        m_id.clear();
        m_live = n;
        return;
      }
    }
    m_live = n;
    m_entries.reserve(static_cast<std::size_t>(n));
    RECT extent{0, 0, 0, 0};
    bool any = false;
    for (int i = 0; i < n; ++i) {
      LRgn* r = list[i];
      RgnHitCache& cache = RgnPrivateAccess::HitCache(*r);
      cache.Refresh(*r);
      const RECT& b = cache.Box();
      m_entries.push_back(Entry{r, b, false, false, false});
      if (box_empty(b)) continue;
      if (!any) {
        extent = b;
        any = true;
      } else {
        extent.left = std::min(extent.left, b.left);
        extent.top = std::min(extent.top, b.top);
        extent.right = std::max(extent.right, b.right);
        extent.bottom = std::max(extent.bottom, b.bottom);
      }
    }
    SizeGrid(extent, n);
    for (int i = 0; i < n; ++i) Place(i);
    m_wideAtBuild = m_wide.size();
  }

  // Cells about as many as regions, square, of whole pixels.
  void SizeGrid(const RECT& extent, int n) {
    const double w = std::max<double>(1.0, static_cast<double>(extent.right) - extent.left);
    const double h = std::max<double>(1.0, static_cast<double>(extent.bottom) - extent.top);
    double cell = std::ceil(std::sqrt(w * h / std::max(1, n)));
    cell = std::max({cell, std::ceil(w / kMaxGridSide), std::ceil(h / kMaxGridSide), 1.0});
    m_cell = static_cast<std::int64_t>(cell);
    m_originX = extent.left;
    m_originY = extent.top;
    m_cols = static_cast<std::int64_t>(std::ceil(w / cell));
    m_rows = static_cast<std::int64_t>(std::ceil(h / cell));
    m_cells.assign(static_cast<std::size_t>(m_cols * m_rows), {});
  }

  // The cells that box covers; false when it reaches outside the grid.
  bool CellRange(const RECT& b, std::int64_t& c0, std::int64_t& c1, std::int64_t& r0,
                 std::int64_t& r1) const {
    if (b.left < m_originX || b.top < m_originY) return false;
    c0 = (static_cast<std::int64_t>(b.left) - m_originX) / m_cell;
    r0 = (static_cast<std::int64_t>(b.top) - m_originY) / m_cell;
    c1 = (static_cast<std::int64_t>(b.right) - 1 - m_originX) / m_cell;
    r1 = (static_cast<std::int64_t>(b.bottom) - 1 - m_originY) / m_cell;
    return c1 < m_cols && r1 < m_rows;
  }

  // A region whose outline changes go to another index (a list that is not
  // its layer's, as a layer copy's) is tested at every query, as is one
  // whose outline is its surface's.
  bool Foreign(const LRgn* r) const { return !r->m_pLayer || &r->m_pLayer->m_aRgns != m_list; }

  void Place(int id) {
    Entry& e = m_entries[static_cast<std::size_t>(id)];
    e.unplaced = false;
    e.wide = Foreign(e.rgn) || RgnPrivateAccess::HitCache(*e.rgn).Volatile();
    std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!e.wide) {
      if (box_empty(e.box)) return;
      e.wide = !CellRange(e.box, c0, c1, r0, r1) || (c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerRgn;
    }
    if (e.wide) {
      m_wide.push_back(id);
      return;
    }
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c)
        m_cells[static_cast<std::size_t>(r * m_cols + c)].push_back(id);
  }

  void Unplace(int id) {
    const Entry& e = m_entries[static_cast<std::size_t>(id)];
    if (e.unplaced) return;
    const auto drop = [id](std::vector<int>& v) {
      v.erase(std::remove(v.begin(), v.end(), id), v.end());
    };
    if (e.wide) {
      drop(m_wide);
      return;
    }
    std::int64_t c0, c1, r0, r1;
    if (box_empty(e.box) || !CellRange(e.box, c0, c1, r0, r1)) return;
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c)
        drop(m_cells[static_cast<std::size_t>(r * m_cols + c)]);
  }

  // Re-places the entry by its region's current box.
  void Move(int id) {
    Entry& e = m_entries[static_cast<std::size_t>(id)];
    const RECT& now = RgnPrivateAccess::HitCache(*e.rgn).Box();
    if (!e.unplaced && box_equal(now, e.box)) return;
    Unplace(id);
    e.box = now;
    Place(id);
    // Regions that moved out of the grid are tested at every query; when
    // too many have, the next query lays out a new grid.
    if (m_wide.size() > m_wideAtBuild + kScanBelow + m_entries.size() / 16) m_stale = true;
  }

  void ApplyPending() {
    if (m_scanOnly) m_pending.clear();
    // Moving entries may ask for a new grid; the pending regions are then
    // re-boxed by the rebuild itself.
    std::vector<int> pending;
    pending.swap(m_pending);
    for (int id : pending) {
      Entry& e = m_entries[static_cast<std::size_t>(id)];
      e.pending = false;
      if (m_stale || !e.rgn) continue;
      RgnPrivateAccess::HitCache(*e.rgn).Refresh(*e.rgn);
      Move(id);
    }
    while (!m_entries.empty() && !m_entries.back().rgn) m_entries.pop_back();
    if (!InStep()) Rebuild();
  }

  const LDB<LRgn>* m_list;
  bool m_stale = true;  // laid out anew at the next query
  bool m_scanOnly = false;
  int m_live = 0;                // entries whose region is still listed
  std::vector<Entry> m_entries;  // in the order of the list
  std::unordered_map<const LRgn*, int> m_id;
  std::int64_t m_originX = 0, m_originY = 0, m_cell = 1, m_cols = 0, m_rows = 0;
  std::vector<std::vector<int>> m_cells;  // entries, row by row
  std::vector<int> m_wide;                // entries tested at every query
  std::size_t m_wideAtBuild = 0;
  std::vector<int> m_pending;  // entries whose outline may have moved
  std::vector<int> m_candidates;
};

std::vector<std::unique_ptr<HitIndex>>& indexes() {
  // Never destroyed: a layer in static storage (a host's global drawing)
  // tells it of its regions going at exit, which may come after the end
  // of this function's statics.
  static auto* list = new std::vector<std::unique_ptr<HitIndex>>;
  return *list;
}

HitIndex* find_index(const LDB<LRgn>* list) {
  for (auto& index : indexes())
    if (index->List() == list) return index.get();
  return nullptr;
}

// The index of list, made when missing; moved to the front of the table.
HitIndex& use_index(const LDB<LRgn>* list) {
  auto& all = indexes();
  auto it =
      std::find_if(all.begin(), all.end(), [list](const auto& i) { return i->List() == list; });
  std::unique_ptr<HitIndex> index;
  if (it != all.end()) {
    index = std::move(*it);
    all.erase(it);
  } else {
    index = std::make_unique<HitIndex>(list);
    if (all.size() >= kMaxIndexes) all.pop_back();
  }
  all.insert(all.begin(), std::move(index));
  return *all.front();
}

}  // namespace

LRgn* FindRgnAt(const LDB<LRgn>& rgns, const LPoint& pt, unsigned int nTypeMask) {
  int x, y;
  if (nTypeMask == 0 || !HitCoordinate(pt.x, x) || !HitCoordinate(pt.y, y)) return nullptr;
  if (rgns.GetSize() < kScanBelow) return scan(rgns, pt, nTypeMask);
  return use_index(&rgns).Find(pt, x, y, nTypeMask);
}

void NoteRgnOutlineChanged(LRgn* rgn) {
  if (!rgn || !rgn->m_pLayer) return;
  if (HitIndex* index = find_index(&rgn->m_pLayer->m_aRgns)) index->NoteChanged(rgn);
}

void NoteCurveOutlineChanged(const LCurve* curve) {
  if (!curve) return;
  for (int i = 0; i < curve->m_aRgns.GetSize(); ++i) NoteRgnOutlineChanged(curve->m_aRgns.GetAt(i));
}

void NoteRgnAppended(LRgn* rgn, const LDB<LRgn>& list) {
  if (HitIndex* index = find_index(&list)) index->NoteAppended(rgn);
}

void NoteRgnLeft(const LRgn* rgn, const LDB<LRgn>& list) {
  if (HitIndex* index = find_index(&list)) index->NoteLeft(rgn);
}

void NoteRgnDestroyed(const LRgn* rgn) {
  // Layer copies list the regions of their source: each index that holds
  // the region must not test it again.
  for (auto& index : indexes()) index->NoteDestroyed(rgn);
}

void ForgetRgnList(const LDB<LRgn>& list) {
  auto& all = indexes();
  all.erase(
      std::remove_if(all.begin(), all.end(), [&](const auto& i) { return i->List() == &list; }),
      all.end());
}

}  // namespace quorl::detail
