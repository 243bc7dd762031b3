// The SPLINE record: the spline's control points.
#include <quorl/persist/class_records_p.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/geometry/LSpline.h>

#include <memory>
#include <utility>

namespace quorl::detail {

namespace {

// Stores a spline as one SPLINE header followed by a POINT record for each non-null control point.
// The public methods pass the file handle to run_save and run_load, whose lambdas call save_spline
// and load_spline on this object. Loading gathers new points in a local vector, and adds them to
// the spline and rebuilds it once the last one has been read.
constexpr std::size_t kSplineHeaderBytes = 40;
// SPLINE header fields.
constexpr std::size_t kSplineCtlCount = 16;
constexpr std::size_t kSplineAttachCount = 20;

bool save_spline(RecordWriter& out, const LSpline& s, Stamps stamps) {
  DWORD points = 0;
  // Null entries are left out here and skipped in the write loop below, because load_spline reads
  // exactly this many points: five entries with one null store 4.
  for (int i = 0; i < s.m_aCtlPts.GetSize(); ++i) points += s.m_aCtlPts.GetAt(i) != nullptr;
  RecordHeader<kSplineHeaderBytes> h("SPLINE", stamps);
  h.Put<DWORD>(kSplineCtlCount, points);
  h.Put<DWORD>(kSplineAttachCount, static_cast<DWORD>(s.m_aAttachPts.GetSize()));
  if (!h.Write(out)) return false;
  for (int i = 0; i < s.m_aCtlPts.GetSize(); ++i)
    if (const LPoint* p = s.m_aCtlPts.GetAt(i); p && !save_point(out, *p, stamps)) return false;
  return true;
}

bool load_spline(RecordReader& in, LSpline& s) {
  RecordHeader<kSplineHeaderBytes> h;
  if (!h.Read(in, "SPLINE")) return false;
  const DWORD n = h.Get<DWORD>(kSplineCtlCount);
  // Tested before the loop, so that a damaged count fails here rather than after many allocations:
  // 1000 points need 64000 bytes.
  if (!in.CanHold(n, kPointRecordBytes)) return in.Fail("its control points run past the end");
  std::vector<std::unique_ptr<LPoint>> points;
  for (DWORD i = 0; i < n; ++i) {
    points.push_back(std::make_unique<LPoint>(static_cast<LLayer*>(nullptr)));
    if (!load_point(in, *points.back())) return false;
  }
  for (auto& p : points) add_owned(s.m_aCtlPts, std::move(p));
  s.Build();
  return true;
}

}  // namespace

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LSpline::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_spline(out, *this, {wStamp1, wStamp2});
  });
}

int LSpline::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kChunked, [&](RecordReader& in) {
    return quorl::detail::load_spline(in, *this);
  });
}
