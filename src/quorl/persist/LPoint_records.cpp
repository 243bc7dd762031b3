// The POINT record.
#include <quorl/geometry/LPoint.h>
#include <quorl/persist/class_records_p.h>

namespace quorl::detail {

namespace {

// POINT fields: four doubles from x on.
constexpr std::size_t kPointX = 16;
constexpr std::size_t kPointY = 24;
// The four doubles lie 8 bytes apart, at 16, 24, 32 and 40, and end at byte 48.
constexpr std::size_t kPointZ = 32;
constexpr std::size_t kPointExtra = 40;
constexpr std::size_t kPointDoubles = 4;

}  // namespace

// The point's type word is not part of the record; a caller that needs it kept must store it
// separately.
bool save_point(RecordWriter& out, const LPoint& p, Stamps stamps) {
  RecordHeader<kPointRecordBytes> h("POINT", stamps);
  h.Put<double>(kPointX, p.x);
  h.Put<double>(kPointY, p.y);
  h.Put<double>(kPointZ, p.z);
  h.Put<double>(kPointExtra, p.m_dExtra);
  return h.Write(out);
}

bool load_point(RecordReader& in, LPoint& p) {
  RecordHeader<kPointRecordBytes> h;
  // All four doubles are checked before any is assigned, so a failed load leaves the point as it
  // was.
  if (!h.Read(in, "POINT") ||
      !h.Finite<double>(in, kPointX, kPointDoubles, "a coordinate is not a finite number"))
    return false;
  p.x = h.Get<double>(kPointX);
  p.y = h.Get<double>(kPointY);
  p.z = h.Get<double>(kPointZ);
  p.m_dExtra = h.Get<double>(kPointExtra);
  return true;
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LPoint::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_point(out, *this, {wStamp1, wStamp2});
  });
}

// Leaves m_dwType at the value it had, since the record carries none.
int LPoint::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    return quorl::detail::load_point(in, *this);
  });
}
