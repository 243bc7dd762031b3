// The GRAD record of surfaces: the grid's knots, row curves and column
// curves.
#include <quorl/persist/class_records_p.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/platform/messages.h>
#include <quorl/surface/LSurface.h>
#include <quorl/surface/surface_p.h>

#include <limits>
#include <memory>

namespace quorl::detail {

namespace {

// GRAD header fields.
constexpr std::size_t kSurfaceRows = 16;
constexpr std::size_t kSurfaceCols = 20;
constexpr std::size_t kSurfaceAttr1 = 24;
constexpr std::size_t kSurfaceAttr2 = 28;

// A surface's curve records carry no node indices: its curves belong to no
// layer.
constexpr std::uint64_t kGridCurveBytes = kCurveHeaderBytes + kCurveBodyBytes;

constexpr const char* kSurfaceLoadError = "Error!  LSurface::LoadFromFile()";

template <class T>
using OwnedLists = std::vector<std::unique_ptr<LDB<T>>>;

// count lists of length new curves without layer, each read from in.
bool read_curve_lists(RecordReader& in, int count, int length, OwnedLists<LCurve>& lists) {
  for (int i = 0; i < count; ++i) {
    lists.push_back(std::make_unique<LDB<LCurve>>(1));
    for (int k = 0; k < length; ++k) {
      LCurve* c = add_owned(*lists.back(), std::make_unique<LCurve>(nullptr, 0));
      if (!load_curve(in, *c)) return false;
    }
  }
  return true;
}

// Gives the empty list `to` one entry for each of lists, null for now, so
// that handing them over needs no more memory.
template <class T>
void make_room(const OwnedLists<T>& lists, LDB<LDB<T>>& to) {
  to.SetSize(static_cast<int>(lists.size()));
}

template <class T>
void hand_over(OwnedLists<T>& lists, LDB<LDB<T>>& to) {
  for (std::size_t i = 0; i < lists.size(); ++i) to.SetAt(static_cast<int>(i), lists[i].release());
}

// Whether a grid of rows x cols knots fits the surface's int counts and the
// bytes that follow.
bool grid_fits(const RecordReader& in, DWORD rows, DWORD cols) {
  std::uint64_t knots = 0, rowCurves = 0, colCurves = 0;
  const bool counted = multiply(rows, cols, knots) && multiply(rows, cols - 1, rowCurves) &&
                       multiply(cols, rows - 1, colCurves);
  // With at most INT_MAX knots the byte count cannot overflow.
  return (counted && knots <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) &&
          in.CanHold(1, knots * kPointRecordBytes + (rowCurves + colCurves) * kGridCurveBytes)) ||
         in.Fail("the grid's knots and curves run past the end");
}

}  // namespace

bool save_surface(RecordWriter& out, const LSurface& s, Stamps stamps) {
  const int rows = s.RowsCnt(), cols = s.ColsCnt();
  RecordHeader<kSurfaceHeaderBytes> h("GRAD", stamps);
  h.Put<DWORD>(kSurfaceRows, static_cast<DWORD>(rows));
  h.Put<DWORD>(kSurfaceCols, static_cast<DWORD>(cols));
  h.Put<LONG>(kSurfaceAttr1, s.m_nAttr1);
  h.Put<LONG>(kSurfaceAttr2, s.m_nAttr2);
  if (!h.Write(out)) return false;
  // A grid with a knot or curve missing cannot be written as the record
  // says: the save fails rather than writing a record that reads wrongly.
  const RecordIndex noLayer;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (const LPoint* p = s.Knot(r, c); !p || !save_point(out, *p, stamps))
        return record_failure();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c + 1 < cols; ++c)
      if (const LCurve* k = RowCurve(s, r, c); !k || !save_curve(out, *k, stamps, noLayer))
        return record_failure();
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r + 1 < rows; ++r)
      if (const LCurve* k = ColCurve(s, c, r); !k || !save_curve(out, *k, stamps, noLayer))
        return record_failure();
  return true;
}

bool load_surface(RecordReader& in, LSurface& s) {
  RecordHeader<kSurfaceHeaderBytes> h;
  if (!h.Read(in, "GRAD")) {
    AfxMessageBox(kSurfaceLoadError, MB_OK);
    return false;
  }
  DWORD rows = h.Get<DWORD>(kSurfaceRows), cols = h.Get<DWORD>(kSurfaceCols);
  // A grid without rows or without columns is an empty grid.
  if (rows == 0 || cols == 0) rows = cols = 0;
  if (!grid_fits(in, rows, cols)) return false;
  const int R = static_cast<int>(rows), C = static_cast<int>(cols);

  // The new grid is read beside the old one, which stays until the whole
  // record has been read.
  OwnedLists<LPoint> knots;
  for (int r = 0; r < R; ++r) {
    knots.push_back(std::make_unique<LDB<LPoint>>(1));
    for (int c = 0; c < C; ++c) {
      LPoint* p = add_owned(*knots.back(), std::make_unique<LPoint>(static_cast<LLayer*>(nullptr)));
      if (!load_point(in, *p)) return false;
    }
  }
  OwnedLists<LCurve> rowLines, colLines;
  if (!read_curve_lists(in, R, C - 1, rowLines) || !read_curve_lists(in, C, R - 1, colLines))
    return false;

  s.m_nAttr1 = h.Get<LONG>(kSurfaceAttr1);
  s.m_nAttr2 = h.Get<LONG>(kSurfaceAttr2);
  s.Clear();
  try {
    make_room(knots, s.m_aKnots);
    make_room(rowLines, s.m_aRowLines);
    make_room(colLines, s.m_aColLines);
  } catch (...) {
    // An empty grid rather than rows of nothing.
    s.Clear();
    throw;
  }
  hand_over(knots, s.m_aKnots);
  hand_over(rowLines, s.m_aRowLines);
  hand_over(colLines, s.m_aColLines);
  s.Link();
  s.Build();
  return true;
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LSurface::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_surface(out, *this, {wStamp1, wStamp2});
  });
}

int LSurface::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kChunked, [&](RecordReader& in) {
    return quorl::detail::load_surface(in, *this);
  });
}
