// The POINT record.
#include <quorl/geometry/LPoint.h>
#include <quorl/persist/class_records_p.h>

namespace quorl::detail {

bool save_point(RecordWriter& out, const LPoint& p, Stamps stamps) {
  RecordHeader<kPointRecordBytes> h("POINT", stamps);
  h.Put<double>(16, p.x);
  h.Put<double>(24, p.y);
  h.Put<double>(32, p.z);
  h.Put<double>(40, p.m_dExtra);
  return h.Write(out);
}

bool load_point(RecordReader& in, LPoint& p) {
  RecordHeader<kPointRecordBytes> h;
  if (!h.Read(in, "POINT")) return false;
  p.x = h.Get<double>(16);
  p.y = h.Get<double>(24);
  p.z = h.Get<double>(32);
  p.m_dExtra = h.Get<double>(40);
  return true;
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LPoint::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(
      hFile, [&](RecordWriter& out) { return quorl::detail::save_point(out, *this, {wStamp1, wStamp2}); });
}

int LPoint::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact,
                                 [&](RecordReader& in) { return quorl::detail::load_point(in, *this); });
}
