// The REGION record of regions and buttons, and the texture piece's tail.
#include <quorl/persist/class_records_p.h>

#include <quorl/fill/LTexture.h>
#include <quorl/fill/LTexturePiece.h>
#include <quorl/geometry/device_units_p.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>
#include <quorl/surface/LSurface.h>

#include <algorithm>

namespace quorl::detail {

namespace {

// REGION header fields.
constexpr std::size_t kRegionType = 16;
constexpr std::size_t kRegionBorderCount = 20;
constexpr std::size_t kRegionSurface = 24;
constexpr std::size_t kRegionTexture = 28;
constexpr std::size_t kRegionCenterX = 32;
constexpr std::size_t kRegionCenterY = 36;
constexpr DWORD kBorderSlice = 4096;
constexpr int kUsualRegionsPerCurve = 2;

// The tail's fields: its size, the step, the rectangle, then zeros.
constexpr std::size_t kTailStep = 4;
constexpr std::size_t kTailRect = 8;
constexpr std::size_t kTailZeros = 24;

bool is_upper(BYTE b) { return b >= 'A' && b <= 'Z'; }

// Four bytes that spell a record tag of three or four capitals padded with
// zeros ("TEXT", "REGI", "DYE"): a following record's tag, where a tail's
// whole-number step or coordinate could only hold a value above four
// million.
bool looks_like_tag(const BYTE* b) {
  int letters = 0;
  while (letters < 4 && is_upper(b[letters])) ++letters;
  for (int i = letters; i < 4; ++i)
    if (b[i] != 0) return false;
  return letters >= 3;
}

}  // namespace

bool save_region(RecordWriter& out, const LRgn& r, Stamps stamps, const RecordIndex& index) {
  RecordHeader<kRegionHeaderBytes> h("REGION", stamps);
  const int n = r.m_aBorder.GetSize();
  h.Put<DWORD>(kRegionType, r.m_dwType);
  h.Put<DWORD>(kRegionBorderCount, static_cast<DWORD>(n));
  h.Put<LONG>(kRegionSurface, index.Of(r.m_pSurface));
  h.Put<LONG>(kRegionTexture, index.Of(r.m_pTexture));
  h.Put<LONG>(kRegionCenterX, r.m_ptCenter.x);
  h.Put<LONG>(kRegionCenterY, r.m_ptCenter.y);
  if (!h.Write(out)) return false;
  for (int i = 0; i < n; ++i)
    if (!out.Put<LONG>(index.Of(r.m_pLayer, r.m_aBorder.GetAt(i), RecordIndex::Link::kBorder, i)))
      return false;
  return true;
}

bool read_region(RecordReader& in, RegionRecord& rec) {
  RecordHeader<kRegionHeaderBytes> h;
  if (!h.Read(in, "REGION")) return false;
  const DWORD n = h.Get<DWORD>(kRegionBorderCount);
  if (!in.CanHold(n, sizeof(LONG))) return in.Fail("the border's curve indices run past the end");
  rec.type = h.Get<DWORD>(kRegionType);
  rec.surfaceIndex = h.Get<LONG>(kRegionSurface);
  rec.textureIndex = h.Get<LONG>(kRegionTexture);
  rec.centerX = h.Get<LONG>(kRegionCenterX);
  rec.centerY = h.Get<LONG>(kRegionCenterY);
  // Read in slices, so that memory grows only with indices actually read.
  rec.border.clear();
  for (DWORD done = 0; done < n;) {
    const DWORD slice = std::min<DWORD>(n - done, kBorderSlice);
    rec.border.resize(done + slice);
    if (!in.Read(rec.border.data() + done, slice * sizeof(LONG))) return false;
    done += slice;
  }
  return true;
}

void apply_region(LRgn& r, const RegionRecord& rec, LTexture* texture) {
  r.m_dwType = rec.type;
  r.m_ptCenter = CPoint(rec.centerX, rec.centerY);
  if (r.m_pLayer) {
    // Indices outside the layer's curves name nothing and are passed over.
    const std::size_t curves = static_cast<std::size_t>(r.m_pLayer->m_aCurves.GetSize());
    r.m_aBorder.Reserve(r.m_aBorder.GetSize() +
                        static_cast<int>(std::min(rec.border.size(), curves)));
    for (LONG i : rec.border) {
      if (LCurve* c = listed_entry(r.m_pLayer->m_aCurves, static_cast<DWORD>(i))) {
        // Region and curve list each other or neither does, even when
        // memory runs out between the two.
        r.m_aBorder.Add(c);
        try {
          // A curve is a side of one or two regions as a rule, and the heap
          // keeps two pointers in a block as small as one.
          if (c->m_aRgns.GetSize() == 0) c->m_aRgns.Reserve(kUsualRegionsPerCurve);
          c->m_aRgns.Add(&r);
        } catch (...) {
          r.m_aBorder.RemoveAt(r.m_aBorder.GetUpperBound());
          throw;
        }
      }
    }
  }
  // The outline is not built yet: the next Build makes it.
  r.SetDirty(1);
  r.SetSurface(listed_entry(LLayer::DBSurface, static_cast<DWORD>(rec.surfaceIndex)));
  if (LTexture* t =
          texture ? texture : listed_entry(LLayer::DBTexture, static_cast<DWORD>(rec.textureIndex)))
    r.SetTexture(t);
  else
    new LTexture(&r);  // attaches itself
}

bool save_piece_tail(RecordWriter& out, const LTexturePiece& piece) {
  RecordHeader<kPieceTailBytes> tail;
  tail.Put<DWORD>(0, static_cast<DWORD>(kPieceTailBytes));
  tail.Put<LONG>(kTailStep, TruncToLong(piece.m_dStep));
  const double rect[4] = {piece.m_rcInt.left, piece.m_rcInt.top, piece.m_rcInt.right,
                          piece.m_rcInt.bottom};
  for (int i = 0; i < 4; ++i) tail.Put<LONG>(kTailRect + 4 * i, TruncToLong(rect[i]));
  return tail.Write(out);
}

bool read_piece_tail(RecordReader& in, PieceTail& tail) {
  BYTE bytes[kPieceTailBytes];
  if (!in.Read(bytes, sizeof bytes)) return false;
  std::memcpy(&tail.step, bytes + kTailStep, sizeof tail.step);
  std::memcpy(tail.rect, bytes + kTailRect, sizeof tail.rect);
  return true;
}

void apply_piece_tail(LTexturePiece& piece, const PieceTail& tail) {
  piece.m_dStep = tail.step;
  piece.m_rcInt = LRect(tail.rect[0], tail.rect[1], tail.rect[2], tail.rect[3]);
}

bool piece_tail_follows(RecordReader& in) {
  BYTE b[kPieceTailBytes];
  if (!in.Peek(b, sizeof b)) return false;
  DWORD size;
  std::memcpy(&size, b, sizeof size);
  if (size != kPieceTailBytes) return false;
  for (std::size_t i = kTailZeros; i < kPieceTailBytes; ++i)
    if (b[i] != 0) return false;
  for (std::size_t i = kTailStep; i < kTailZeros; i += 4)
    if (looks_like_tag(b + i)) return false;
  return true;
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LRgn::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_region(out, *this, {wStamp1, wStamp2}, quorl::detail::RecordIndex());
  });
}

int LRgn::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    quorl::detail::RegionRecord rec;
    if (!quorl::detail::read_region(in, rec)) return false;
    quorl::detail::apply_region(*this, rec);
    return true;
  });
}

int LTexturePiece::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_region(out, *this, {wStamp1, wStamp2},
                                      quorl::detail::RecordIndex()) &&
           quorl::detail::save_piece_tail(out, *this);
  });
}

int LTexturePiece::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    quorl::detail::RegionRecord rec;
    quorl::detail::PieceTail tail;
    if (!quorl::detail::read_region(in, rec) || !quorl::detail::read_piece_tail(in, tail))
      return false;
    quorl::detail::apply_region(*this, rec);
    quorl::detail::apply_piece_tail(*this, tail);
    return true;
  });
}
