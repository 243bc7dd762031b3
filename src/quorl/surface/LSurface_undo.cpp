// LSurface: the undo block, the knots' positions and every curve's style
// and handles, written into a record and taken back from it.
#include <quorl/surface/LSurface.h>

#include <quorl/model/LCurve.h>
#include <quorl/model/LObjRecord.h>
#include <quorl/surface/surface_p.h>

#include <cstdint>
#include <cstring>

namespace {

// Block layout, packed: int32 R, int32 C; R*C knots of three doubles;
// R*(C-1) row-curve shapes, then C*(R-1) column-curve shapes, each an
// int32 style and the two handles as three doubles each.
constexpr size_t kKnotBytes = 3 * sizeof(double);
constexpr size_t kShapeBytes = sizeof(std::int32_t) + 6 * sizeof(double);

size_t block_bytes(int R, int C) {
  const size_t r = static_cast<size_t>(R), c = static_cast<size_t>(C);
  return 2 * sizeof(std::int32_t) + r * c * kKnotBytes + (r * (c - 1) + c * (r - 1)) * kShapeBytes;
}

class BlockWriter {
 public:
  explicit BlockWriter(unsigned char* p) : m_p(p) {}
  template <class T>
  void Put(T v) {
    std::memcpy(m_p, &v, sizeof v);
    m_p += sizeof v;
  }
  void Put(const LSize& s) {
    Put(s.cx);
    Put(s.cy);
    Put(s.cz);
  }

 private:
  unsigned char* m_p;
};

class BlockReader {
 public:
  explicit BlockReader(const unsigned char* p) : m_p(p) {}
  template <class T>
  T Get() {
    T v;
    std::memcpy(&v, m_p, sizeof v);
    m_p += sizeof v;
    return v;
  }
  LSize GetSize3() {
    const double cx = Get<double>(), cy = Get<double>(), cz = Get<double>();
    return LSize(cx, cy, cz);
  }

 private:
  const unsigned char* m_p;
};

void write_shapes(BlockWriter& out, const LDB<LDB<LCurve>>& lists) {
  for (int i = 0; i < lists.GetSize(); ++i) {
    const LDB<LCurve>& list = *lists.GetAt(i);
    for (int k = 0; k < list.GetSize(); ++k) {
      const LCurve& c = *list.GetAt(k);
      out.Put(static_cast<std::int32_t>(c.m_nStyle));
      out.Put(c.m_szStartOffset);
      out.Put(c.m_szEndOffset);
    }
  }
}

// nLists new owning lists of nCurves curves each, shaped from the block.
void read_shapes(BlockReader& in, LDB<LDB<LCurve>>& lists, int nLists, int nCurves) {
  for (int i = 0; i < nLists; ++i) {
    auto* list = new LDB<LCurve>(1);
    for (int k = 0; k < nCurves; ++k) {
      auto* c = new LCurve(nullptr, 0);
      // Style and handles go in as stored: no conversion, no smoothing.
      c->m_nStyle = in.Get<std::int32_t>();
      c->m_szStartOffset = in.GetSize3();
      c->m_szEndOffset = in.GetSize3();
      list->Add(c);
    }
    lists.Add(list);
  }
}

}  // namespace

int LSurface::BackUp(LObjRecord* pRecord) {
  const int R = RowsCnt(), C = ColsCnt();
  if (!pRecord || R <= 0 || C <= 0) return 0;
  // Backing up into a record of ours again replaces its block.
  if (pRecord->m_pObject == this) OnReleaseRecord(pRecord);
  auto* block = new unsigned char[block_bytes(R, C)];
  BlockWriter out(block);
  out.Put(static_cast<std::int32_t>(R));
  out.Put(static_cast<std::int32_t>(C));
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      const LPoint& k = *Knot(r, c);
      out.Put(k.x);
      out.Put(k.y);
      out.Put(k.z);
    }
  write_shapes(out, m_aRowLines);
  write_shapes(out, m_aColLines);
  pRecord->m_nKind = kRecordKind;
  pRecord->m_pObject = this;
  pRecord->m_pData = block;
  return 1;
}

int LSurface::Restore(LObjRecord* pRecord) {
  // Only a surface's block has this layout.
  if (!pRecord || !pRecord->m_pData || pRecord->m_nKind != kRecordKind) return 0;
  BlockReader in(static_cast<const unsigned char*>(pRecord->m_pData));
  const int R = in.Get<std::int32_t>(), C = in.Get<std::int32_t>();
  Clear();
  for (int r = 0; r < R; ++r) {
    auto* row = new LDB<LPoint>(1);
    for (int c = 0; c < C; ++c) {
      const double x = in.Get<double>(), y = in.Get<double>(), z = in.Get<double>();
      row->Add(new LPoint(x, y, z));
    }
    m_aKnots.Add(row);
  }
  read_shapes(in, m_aRowLines, R, C - 1);
  read_shapes(in, m_aColLines, C, R - 1);
  Link();
  Build();
  return 1;
}

void LSurface::OnReleaseRecord(LObjRecord* pRecord) {
  if (!pRecord || !pRecord->m_pData) return;
  delete[] static_cast<unsigned char*>(pRecord->m_pData);
  pRecord->m_pData = nullptr;
}
