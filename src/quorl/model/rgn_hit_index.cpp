// The layer's region hit test: a scan from the last region for short lists,
// a grid of the regions' device boxes for longer ones, so that a query
// tests only the few regions whose box holds the cursor.
#include <quorl/model/rgn_hit_index_p.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LLayer.h>
#include <quorl/model/LRgn.h>
#include <quorl/model/rgn_hit_cache_p.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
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

// Counts creations, destructions and unlinkings of regions. An index built
// under another count may list regions that no longer exist.
std::uint64_t g_membership_epoch = 0;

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

class HitIndex {
 public:
  explicit HitIndex(const LDB<LRgn>* list) : m_list(list) {}

  const LDB<LRgn>* List() const { return m_list; }
  void NoteChanged(LRgn* r) {
    // More notes than regions: the next query lays out the grid anew.
    if (m_pending.size() > m_entries.size()) {
      m_pending.clear();
      m_size = -1;
      return;
    }
    m_pending.push_back(r);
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

    for (int pos : m_candidates) {
      LRgn* r = m_entries[static_cast<std::size_t>(pos)].rgn;
      if (!(r->m_dwType & mask)) continue;
      RgnHitCache& cache = RgnPrivateAccess::HitCache(*r);
      if (cache.Refresh(*r)) Move(pos);
      if (cache.Contains(x, y)) return r;
    }
    return nullptr;
  }

 private:
  struct Entry {
    LRgn* rgn;
    RECT box;         // the box the entry is placed by
    bool wide;        // in m_wide rather than in cells
  };

  // Regions can only have come or gone if the list's length, its last
  // region (where LLayer::Add appends) or the membership count changed.
  bool InStep() const {
    const int n = m_list->GetSize();
    return n == m_size && m_epoch == g_membership_epoch &&
           (n == 0 || (*m_list)[n - 1] == m_last);
  }

  void Rebuild() {
    const LDB<LRgn>& list = *m_list;
    const int n = list.GetSize();
    m_size = n;
    m_last = n > 0 ? list[n - 1] : nullptr;
    m_epoch = g_membership_epoch;
    m_pending.clear();
    m_entries.clear();
    m_position.clear();
    m_cells.clear();
    m_wide.clear();
    m_scanOnly = false;
    for (int i = 0; i < n; ++i) {
      // A region listed twice, or a null entry, is left to the plain scan.
      if (!list[i] || !m_position.emplace(list[i], i).second) {
        m_scanOnly = true;
        return;
      }
    }
    m_entries.reserve(static_cast<std::size_t>(n));
    RECT extent{0, 0, 0, 0};
    bool any = false;
    for (int i = 0; i < n; ++i) {
      LRgn* r = list[i];
      RgnHitCache& cache = RgnPrivateAccess::HitCache(*r);
      cache.Refresh(*r);
      const RECT& b = cache.Box();
      m_entries.push_back(Entry{r, b, false});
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

  void Place(int pos) {
    Entry& e = m_entries[static_cast<std::size_t>(pos)];
    e.wide = Foreign(e.rgn) || RgnPrivateAccess::HitCache(*e.rgn).Volatile();
    std::int64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    if (!e.wide) {
      if (box_empty(e.box)) return;
      e.wide = !CellRange(e.box, c0, c1, r0, r1) || (c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerRgn;
    }
    if (e.wide) {
      m_wide.push_back(pos);
      return;
    }
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c)
        m_cells[static_cast<std::size_t>(r * m_cols + c)].push_back(pos);
  }

  void Unplace(int pos) {
    const Entry& e = m_entries[static_cast<std::size_t>(pos)];
    const auto drop = [pos](std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), pos), v.end()); };
    if (e.wide) {
      drop(m_wide);
      return;
    }
    std::int64_t c0, c1, r0, r1;
    if (box_empty(e.box) || !CellRange(e.box, c0, c1, r0, r1)) return;
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c) drop(m_cells[static_cast<std::size_t>(r * m_cols + c)]);
  }

  // Re-places the entry at pos by its region's current box.
  void Move(int pos) {
    Entry& e = m_entries[static_cast<std::size_t>(pos)];
    const RECT& now = RgnPrivateAccess::HitCache(*e.rgn).Box();
    if (box_equal(now, e.box)) return;
    Unplace(pos);
    e.box = now;
    Place(pos);
    // Regions that moved out of the grid are tested at every query; when
    // too many have, the next query lays out a new grid.
    if (m_wide.size() > m_wideAtBuild + kScanBelow + m_entries.size() / 16) m_size = -1;
  }

  void ApplyPending() {
    if (m_scanOnly || m_pending.empty()) {
      m_pending.clear();
      return;
    }
    // Moving entries may ask for a new grid; the pending regions are then
    // re-boxed by the rebuild itself.
    std::vector<LRgn*> pending;
    pending.swap(m_pending);
    for (LRgn* r : pending) {
      if (!InStep()) break;
      const auto it = m_position.find(r);
      if (it == m_position.end()) continue;
      RgnPrivateAccess::HitCache(*r).Refresh(*r);
      Move(it->second);
    }
    if (!InStep()) Rebuild();
  }

  const LDB<LRgn>* m_list;
  int m_size = -1;
  LRgn* m_last = nullptr;
  std::uint64_t m_epoch = 0;
  bool m_scanOnly = false;
  std::vector<Entry> m_entries;  // by position in the list
  std::unordered_map<const LRgn*, int> m_position;
  std::int64_t m_originX = 0, m_originY = 0, m_cell = 1, m_cols = 0, m_rows = 0;
  std::vector<std::vector<int>> m_cells;  // positions, row by row
  std::vector<int> m_wide;                // positions tested at every query
  std::size_t m_wideAtBuild = 0;
  std::vector<LRgn*> m_pending;           // regions whose outline may have moved
  std::vector<int> m_candidates;
};

std::vector<std::unique_ptr<HitIndex>>& indexes() {
  static std::vector<std::unique_ptr<HitIndex>> list;
  return list;
}

HitIndex* find_index(const LDB<LRgn>* list) {
  for (auto& index : indexes())
    if (index->List() == list) return index.get();
  return nullptr;
}

// The index of list, made when missing; moved to the front of the table.
HitIndex& use_index(const LDB<LRgn>* list) {
  auto& all = indexes();
  auto it = std::find_if(all.begin(), all.end(), [list](const auto& i) { return i->List() == list; });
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

void NoteRgnMembershipChanged() { ++g_membership_epoch; }

}  // namespace quorl::detail
