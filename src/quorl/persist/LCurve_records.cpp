// The CURVE record.
#include <quorl/persist/class_records_p.h>

#include <quorl/geometry/LPoint.h>
#include <quorl/model/LCurve.h>
#include <quorl/model/LLayer.h>

namespace quorl::detail {

namespace {

// CURVE header fields; the alpha and the width are its two doubles.
constexpr std::size_t kCurveColor = 16;
constexpr std::size_t kCurveAlpha = 24;
constexpr std::size_t kCurveWidth = 32;
// Counted from kCurveAlpha: the width at 32 directly follows the eight-byte alpha at 24, so one
// check over two doubles covers both. Moving either field breaks that check.
constexpr std::size_t kCurveHeaderDoubles = 2;
constexpr std::size_t kCurveStipple = 40;
constexpr std::size_t kCurveStippleFactor = 44;

// The CURVE record but for its header: the style, the four indices of a
// curve of a layer, the two offsets.
struct CurveBody {
  LONG style = 0;
  // These stay -1 for a curve without a layer, whose record holds no indices.
  LONG start = -1, end = -1, startLine = -1, endLine = -1;
  double offsets[6] = {};
};

// Makes p the node at one end of c (held in node), listed in p's curves.
void link_node(LCurve& c, LPoint*& node, LPoint* p) {
  // A null p leaves the end as it is, and an unchanged node returns early so that the curve is not
  // added to its list again.
  if (!p || p == node) return;
  // The old node must drop the curve before the pointer to it is overwritten.
  if (node) node->m_aLines.Remove(&c);
  node = p;
  p->m_aLines.Add(&c);
}

}  // namespace

bool save_curve(RecordWriter& out, const LCurve& c, Stamps stamps, const RecordIndex& index) {
  RecordHeader<kCurveHeaderBytes> h("CURVE", stamps);
  h.Put<COLORREF>(kCurveColor, c.m_crColor);
  h.Put<double>(kCurveAlpha, c.m_dAlpha);
  h.Put<double>(kCurveWidth, c.m_dWidth);
  h.Put<WORD>(kCurveStipple, c.m_wStipple);
  h.Put<LONG>(kCurveStippleFactor, c.m_nStippleFactor);
  if (!h.Write(out) || !out.Put<LONG>(c.m_nStyle)) return false;
  // The record gets no flag for these four indices. Loading decides by its own curve's m_pLayer,
  // so that must be null or set just as it was on saving, or the offsets are read from the wrong
  // place.
  if (c.m_pLayer) {
    using Link = RecordIndex::Link;
    const LONG indices[4] = {index.Of(c.m_pLayer, c.m_pStart, Link::kStartNode),
                             index.Of(c.m_pLayer, c.m_pEnd, Link::kEndNode),
                             index.Of(c.m_pLayer, c.m_pStartLine, Link::kStartCurve),
                             index.Of(c.m_pLayer, c.m_pEndLine, Link::kEndCurve)};
    if (!out.Put(indices)) return false;
  }
  const double offsets[6] = {c.m_szStartOffset.cx, c.m_szStartOffset.cy, c.m_szStartOffset.cz,
                             c.m_szEndOffset.cx,   c.m_szEndOffset.cy,   c.m_szEndOffset.cz};
  return out.Put(offsets);
}

// Links the nodes at once, so a curve in a layer needs the layer's m_aPoints filled beforehand.
bool load_curve(RecordReader& in, LCurve& c) {
  CurveNodes nodes;
  if (!load_curve(in, c, nodes)) return false;
  link_nodes(c, nodes);
  return true;
}

void link_nodes(LCurve& c, const CurveNodes& nodes) {
  if (!c.m_pLayer) return;
  // A stored -1 becomes 4294967295 in the cast. Where the lookup gives null, link_node keeps the
  // node the curve already has.
  link_node(c, c.m_pStart, listed_entry(c.m_pLayer->m_aPoints, static_cast<DWORD>(nodes.start)));
  link_node(c, c.m_pEnd, listed_entry(c.m_pLayer->m_aPoints, static_cast<DWORD>(nodes.end)));
}

// Reads and checks the whole record before the first assignment to c, so a failed load leaves both
// c and nodes unchanged. The nodes are only reported as indices; link_nodes attaches them
// afterwards.
bool load_curve(RecordReader& in, LCurve& c, CurveNodes& nodes) {
  RecordHeader<kCurveHeaderBytes> h;
  CurveBody body;
  if (!h.Read(in, "CURVE") || !in.Get(body.style)) return false;
  if (c.m_pLayer &&
      !(in.Get(body.start) && in.Get(body.end) && in.Get(body.startLine) && in.Get(body.endLine)))
    return false;
  if (!in.Get(body.offsets) ||
      !h.Finite<double>(in, kCurveAlpha, kCurveHeaderDoubles,
                        "the alpha or the width is not a finite number") ||
      !in.Finite(body.offsets, std::size(body.offsets), "an offset is not a finite number"))
    return false;

  c.m_crColor = h.Get<COLORREF>(kCurveColor);
  c.m_dAlpha = h.Get<double>(kCurveAlpha);
  c.m_dWidth = h.Get<double>(kCurveWidth);
  c.m_wStipple = h.Get<WORD>(kCurveStipple);
  c.m_nStippleFactor = h.Get<LONG>(kCurveStippleFactor);
  // The style is taken as stored: restyling would convert the offsets.
  c.m_nStyle = body.style;
  nodes = CurveNodes{body.start, body.end};
  if (c.m_pLayer) {
    // The neighbouring curves are kept as indices; m_pStartLine and m_pEndLine are not touched
    // here.
    c.m_nStartLineIndex = body.startLine;
    c.m_nEndLineIndex = body.endLine;
  }
  c.m_szStartOffset = LSize(body.offsets[0], body.offsets[1], body.offsets[2]);
  c.m_szEndOffset = LSize(body.offsets[3], body.offsets[4], body.offsets[5]);
  return true;
}

}  // namespace quorl::detail

using quorl::detail::RecordReader;
using quorl::detail::RecordWriter;

int LCurve::SaveToFile(void* hFile, unsigned short wStamp1, unsigned short wStamp2) {
  return quorl::detail::run_save(hFile, [&](RecordWriter& out) {
    return quorl::detail::save_curve(out, *this, {wStamp1, wStamp2}, quorl::detail::RecordIndex());
  });
}

int LCurve::LoadFromFile(void* hFile) {
  return quorl::detail::run_load(hFile, RecordReader::ReadAhead::kExact, [&](RecordReader& in) {
    return quorl::detail::load_curve(in, *this);
  });
}
